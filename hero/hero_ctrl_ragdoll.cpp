// Ragdoll, physics state and inverse kinematics of HeroCtrl. Not built yet: the ragdoll never
// starts and the IK passes leave the pose as animated.
#include "hero/hero_ctrl.h"

namespace game {

void HeroCtrl::StartRagdoll() {}
void HeroCtrl::_PhysX() {}
void HeroCtrl::MainRotationRagDoll(float) {}
void HeroCtrl::EndRagdoll(int) {}
void HeroCtrl::FeetPlacementIK() {}
void HeroCtrl::AimLookIK() {}

}  // namespace game
