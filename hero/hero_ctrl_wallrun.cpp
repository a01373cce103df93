// Wall run and double-tap dodges of HeroCtrl. Not built yet: the checks do nothing and the
// watchers end at once.
#include "hero/hero_ctrl.h"

namespace game {

void HeroCtrl::WallGround() {}
void HeroCtrl::WallRun() {}
eng::Sequence HeroCtrl::WallRunCoolDown(float) { co_return; }
eng::Sequence HeroCtrl::DoubleTap(float, float) { co_return; }
eng::Sequence HeroCtrl::DoubleForward(float, float) { co_return; }
eng::Sequence HeroCtrl::DoubleBack(float, float) { co_return; }
eng::Sequence HeroCtrl::DoubleLeft(float, float) { co_return; }
eng::Sequence HeroCtrl::DoubleRight(float, float) { co_return; }

}  // namespace game
