// Climbing routines of HeroCtrl (state Climb). Not built yet: the climb check finds nothing,
// so climbState stays None and the ground routine never enters Climb.
#include "hero/hero_ctrl.h"

namespace game {

void HeroCtrl::CheckClimb() {}
void HeroCtrl::_Climb() {}
void HeroCtrl::ClimbTo() {}
void HeroCtrl::WallClimb() {}
void HeroCtrl::EdgeClimb() {}
void HeroCtrl::CornerLerp(float) {}
void HeroCtrl::PullUp() {}
void HeroCtrl::ExitClimb() {}
void HeroCtrl::MatchP(float, float, eng::Vec3, eng::Vec3) {}

}  // namespace game
