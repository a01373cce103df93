// Class-wide sound, music and scene settings. The component itself does nothing per object;
// only its static fields matter: the main-menu loader and the time-of-day record read
// currentScene. They hold for the whole process and eng::resetProcess() restores them.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace game {

/// Holder of the class-wide settings fields; may sit on a scene object and does nothing there.
class GlobalEngine : public eng::Behaviour {
 public:
  static inline bool soundEnable = true;  ///< sound setting; nobody reads it
  static inline bool musicEnable = true;  ///< music setting; nobody reads it
  static inline bool moreEnable = false;  ///< nobody reads it
  static inline bool rateEnable = false;  ///< nobody reads it
  static inline int maxLevel = 0;         ///< nobody reads it
  static inline int currentScene = 0;     ///< scene number for the main-menu loader; nobody writes it

  /// Puts the class-wide fields back to their start values (registered with onProcessReset).
  static void resetClassFields();

  /// The class-wide fields as properties, so that a dump of any GlobalEngine shows them.
  static void describe(eng::Describe<GlobalEngine>& d);
};

}  // namespace game
