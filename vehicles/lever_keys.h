// Works one excavator lever from the keyboard or a gamepad: while the lever's virtual axis
// (assets/input.json, "ExcBody" and so on) is held, the lever is pressed and pushed that way,
// exactly as a finger would: its press bindings run, its value follows the axis, and letting
// go runs its release bindings. Sits on the lever's slider, beside its EventTrigger.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace game {

/// Keyboard and gamepad hand on one lever slider.
class LeverKeys : public eng::Behaviour {
 public:
  std::string axis;  ///< virtual axis that pushes the lever: +1 to the slider's maximum, -1 to its minimum

  /// True while the keys hold the lever.
  bool holding() const { return holding_; }

  void update() override;
  void onDisable() override;
  static void describe(eng::Describe<LeverKeys>& d);

 private:
  void release();
  bool holding_ = false;
};

}  // namespace game
