// The player's guided missile: it starts without a target; the missile launcher hands it the
// target the player has locked right after spawning it. It homes on a point 2 m along the
// target's own up direction.
#pragma once

#include "weapons/homing_mover.h"

namespace game {

/// Homing mover of the player's missiles.
class MoverMYMissile : public HomingMover {
 public:
  static void describe(eng::Describe<MoverMYMissile>& d);

 protected:
  eng::Vec3 aimPoint(const eng::GameObject& target) const override;
  eng::Vec3 conePoint(const eng::GameObject& target) const override { return target.transform().position(); }
};

}  // namespace game
