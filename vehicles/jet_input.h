// The desktop and gamepad side of flying the jet, next to the phone's tilt and on-screen
// controls that PlayerControl reads itself: extra tilt from the mouse (the pointer's offset
// from the screen centre) and from the gamepad's left stick, thrust from the "Thrust" axis
// (W/S) and the right trigger, a sideways push from "Jet Side", and the two fire buttons
// "Jet Gun" and "Jet Missile" (bound in assets/input.json), and the touch controller's fire
// zones "GUN" and "MSL". PlayerControl asks it every step.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace game {

class PlayerControl;

/// Desktop and gamepad controls of the player jet.
class JetInput : public eng::Behaviour {
 public:
  bool mouseTilt = true;        ///< the pointer steers on desktops (never on phones)
  float mouseTiltRange = 0.5f;  ///< tilt in g with the pointer at the screen edge
  float mouseDeadZone = 0.06f;  ///< share of the half screen height around the centre that reads 0
  float stickTiltRange = 0.5f;  ///< tilt in g with the gamepad's left stick fully over

  /// Tilt in g to add to the accelerometer's reading (x sideways, y forward).
  eng::Vec3 extraTilt() const;
  /// Thrust from the keys and the triggers, -1 (full brake) .. 1.
  float thrust() const;
  /// Sideways push from the keys, in the sense of the touch drag ("Mouse X").
  float side() const;

  void start() override;
  void update() override;
  static void describe(eng::Describe<JetInput>& d);

 private:
  eng::Ref<PlayerControl> control;
  bool pointerMoved = false;  // the pointer steers only once it has moved in this level
};

}  // namespace game
