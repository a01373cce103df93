// A simpler jet mover: the same tilt attitude model as PlayerControl on the absolute
// accelerometer reading, with a constant forward thrust every physics step and no bounds,
// contacts or fire. It sets the screen to landscape (or portrait) when created.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace game {

/// Tilt-only flight model with constant thrust.
class PlayerControls : public eng::Behaviour {
 public:
  float turnSpeed = 10;                       ///< yaw degrees per physics step per g of sideways tilt
  float maxTurnLean = 50;                     ///< bank degrees per g of sideways tilt
  float maxTilt = 50;                         ///< pitch degrees per g of forward tilt
  float sensitivity = 10;                     ///< attitude interpolation factor; 1 or more takes it at once
  float forwardForce = 1;                     ///< thrust factor
  eng::Ref<eng::GameObject> guiSpeedElement;  ///< not used
  float normalizedSpeed = 10.2f;              ///< thrust factor
  eng::Vec3 euler{0};                         ///< target attitude, degrees (pitch, yaw, bank)
  bool horizontalOrientation = true;          ///< landscape (left) at creation, else portrait

  void awake() override;
  void fixedUpdate() override;
  static void describe(eng::Describe<PlayerControls>& d);
};

}  // namespace game
