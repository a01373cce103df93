// The enemies' guided missile: at creation it takes the object named "Player" (the player
// form in use) as its target and homes on a point 2 m above it. Spawned by the enemy
// launchers of aircraft and emplacements.
#pragma once

#include "weapons/homing_mover.h"

namespace game {

/// Homing mover of enemy missiles.
class MoverGuideMissile : public HomingMover {
 public:
  void awake() override;
  static void describe(eng::Describe<MoverGuideMissile>& d);

 protected:
  eng::Vec3 aimPoint(const eng::GameObject& target) const override;
  eng::Vec3 conePoint(const eng::GameObject& target) const override { return aimPoint(target); }
  void targetLost() override;
};

}  // namespace game
