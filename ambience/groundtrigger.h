// A ground-contact flag: any collider entering this trigger sets the class-wide `triggered`
// to 1, any leaving sets it to 0; all instances share it, and the last entry or exit anywhere
// wins. Nothing reads it.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/process.h"
#include "engine/core/reflect.h"

namespace game {

/// Writes the shared ground flag on trigger entry and exit.
class groundtrigger : public eng::Behaviour {
 public:
  /// The class-wide storage, back to 0 at every process reset.
  struct ClassFields {
    float triggered = 0;
    static constexpr const char* kProcessName = "groundtrigger";
    static void describe(eng::Describe<ClassFields>& d);
  };
  static ClassFields& classFields() { return eng::processObject<ClassFields>(); }
  static inline float& triggered = classFields().triggered;  ///< 1 after any entry, 0 after any exit

  void onTriggerEnter(eng::Collider& other) override;
  void onTriggerExit(eng::Collider& other) override;
  static void describe(eng::Describe<groundtrigger>& d);
};

}  // namespace game
