// Class-wide sound, music and scene settings. The component itself does nothing per object;
// only its class fields matter: the main-menu loader and the time-of-day record read
// currentScene. They hold for the whole process (an eng::processObject, listed by --inspect as
// "GlobalEngine") and eng::resetProcess() restores them.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/process.h"
#include "engine/core/reflect.h"

namespace game {

/// Holder of the class-wide settings fields; may sit on a scene object and does nothing there.
class GlobalEngine : public eng::Behaviour {
 public:
  /// The storage of the class fields: one per process, back to these values at every reset.
  struct ClassFields {
    bool soundEnable = true;
    bool musicEnable = true;
    bool moreEnable = false;
    bool rateEnable = false;
    int maxLevel = 0;
    int currentScene = 0;

    static constexpr const char* kProcessName = "GlobalEngine";
    static void describe(eng::Describe<ClassFields>& d);
  };
  static ClassFields& classFields() { return eng::processObject<ClassFields>(); }

  // The fields under their class-wide names (GlobalEngine::currentScene = 2).
  static inline bool& soundEnable = classFields().soundEnable;  ///< sound setting; nobody reads it
  static inline bool& musicEnable = classFields().musicEnable;  ///< music setting; nobody reads it
  static inline bool& moreEnable = classFields().moreEnable;    ///< nobody reads it
  static inline bool& rateEnable = classFields().rateEnable;    ///< nobody reads it
  static inline int& maxLevel = classFields().maxLevel;         ///< nobody reads it
  static inline int& currentScene =
      classFields().currentScene;  ///< scene number for the main-menu loader; nobody writes it

  /// The class-wide fields as properties, so that a dump of any GlobalEngine shows them.
  static void describe(eng::Describe<GlobalEngine>& d);
};

}  // namespace game
