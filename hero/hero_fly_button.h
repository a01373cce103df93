// The flight controls of the robot: the on-screen Fly button, the Fly key (T; the left stick
// pressed on a gamepad) and the Land key (Z; the right stick pressed). Fly is the flight
// switch: on foot it asks for a take-off, in the air it asks for a landing. Land asks for a
// landing at once and leaves the switch on, so the next Fly press only resets the switch.
// The button's label shows what a press does: "Fly" on foot, "Land" in flight. The button is
// shown while the robot is in play and hidden with it (in the excavator, in the jet levels).
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"
#include "engine/ui/text.h"

namespace game {

class HeroCtrl;

/// On-screen, key and gamepad flight controls of the robot (on the robot, beside HeroCtrl).
class HeroFlyButton : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> button;  ///< the on-screen Fly button, shown while the robot is in play
  eng::Ref<eng::Text> label;         ///< the Fly button's caption ("Fly" / "Land")

  /// Click of the on-screen Fly button: the flight switch (HeroCtrl::FlyStart).
  void Press();
  /// A landing request (HeroCtrl::flyend).
  void Land();

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;
  static void describe(eng::Describe<HeroFlyButton>& d);

 private:
  eng::Ref<HeroCtrl> ctrl_;
};

}  // namespace game
