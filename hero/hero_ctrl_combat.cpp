// Combat and weapon switching of HeroCtrl. Not built yet: weapon cycling and holstering end at
// once, so weaponState stays as the designer set it and Combat is never entered from Base.
#include "hero/hero_ctrl.h"

namespace game {

void HeroCtrl::_Combat() {}
eng::Sequence HeroCtrl::NextWeapon() { co_return; }
eng::Sequence HeroCtrl::DrawHolster(float, eng::Ref<eng::GameObject>, eng::Ref<eng::GameObject>) { co_return; }
eng::Sequence HeroCtrl::JustHolster() { co_return; }
bool HeroCtrl::DrawWeapon() { return weaponState != WeaponState::None; }

}  // namespace game
