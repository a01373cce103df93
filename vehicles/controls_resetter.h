// One on each excavator lever: the lever's press raises its joint's flag in the game state
// (SetTrigger with the joint name), its release springs the lever back to the middle and
// lowers all four flags (ResetSlider). Both are bound to the lever's press and release in the
// scene; no code calls them.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace game {

/// Press and release of an excavator lever.
class ControlsResetter : public eng::Component {
 public:
  /// "Body", "Elbow", "Arm" or "Hand" raises that joint's flag; any other name does nothing.
  void SetTrigger(std::string name);
  /// Sets the slider on this object to 0.5 and clears Exc_Body, Exc_Elbow, Exc_Arm, Exc_Hands.
  void ResetSlider();

  static void describe(eng::Describe<ControlsResetter>& d);
};

}  // namespace game
