// A one-shot switch from the excavator back to the robot, bound to a control or to an event
// of an animation clip. It hides its own object when used, so it acts once until shown again.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace game {

/// Shows the robot and hides the excavator, once.
class ConversionHandler : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> robot;  ///< shown
  eng::Ref<eng::GameObject> car;    ///< hidden

  /// Logs "Called", shows `robot`, hides `car` and this handler's object.
  void ConvertToRobot();

  static void describe(eng::Describe<ConversionHandler>& d);
};

}  // namespace game
