// Keeps a transformation display (the swirl shown while the machine changes form) standing on
// the swap's placement marker. The swap controller hides that marker after every swap, so the
// displays cannot live under it; they copy its pose whenever they are shown and while visible.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace game {

/// Follows the pose of a marker node while shown.
class TransformationDisplay : public eng::Behaviour {
 public:
  eng::Ref<eng::Transform> marker;  ///< the node to stand on (the swap's transformer model)

  void onEnable() override;
  void lateUpdate() override;
  static void describe(eng::Describe<TransformationDisplay>& d);

 private:
  void follow();
};

}  // namespace game
