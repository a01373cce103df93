/*
 * Picks an hour and a weather code by scene number, once at creation.
 */
#include "ambience/time_cotrol.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "state/global_engine.h"

namespace game {

ENG_REGISTER(TimeCotrol);

void TimeCotrol::awake() {
  skyT = world().find("Sky Dome (Mobile)");
  switch (GlobalEngine::currentScene) {
    case 1:
      time = 12, weather = 1;
      break;
    case 2:
      time = 17, weather = 3;
      break;
    case 3:
      time = 19, weather = 2;
      break;
    case 4:
      time = 3, weather = 3;
      break;
    // Any other scene number leaves time and weather at the values they already hold, 0 by
    // default.
    default:
      break;
  }
}

void TimeCotrol::describe(eng::Describe<TimeCotrol>& d) {
  d.field("skyT", &TimeCotrol::skyT).field("time", &TimeCotrol::time).field("weather", &TimeCotrol::weather);
}

}  // namespace game
