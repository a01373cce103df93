// Swimming, flying, floating and the rescue triggers of HeroCtrl. Not built yet: the flight
// toggles and triggers change nothing, so Swim and Fly are never entered.
#include "hero/hero_ctrl.h"

namespace game {

void HeroCtrl::FlyStart() {}
void HeroCtrl::flyend() {}
void HeroCtrl::_Swim() {}
void HeroCtrl::_Fly() {}
void HeroCtrl::Floating(float, eng::Vec3) {}
void HeroCtrl::DiveRotation(float) {}
void HeroCtrl::RescueAndWaterEnter(eng::Collider&) {}
void HeroCtrl::WaterExit(eng::Collider&) {}

}  // namespace game
