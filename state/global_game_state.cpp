/*
 * Connects one scene's touch overlay and health-bar textures to state shared by the whole process.
 * At start the component copies its textures into the class fields, and in each GUI pass it lets
 * the touch controller draw.
 */
#include "state/global_game_state.h"

#include "engine/core/log.h"

namespace game {

ENG_REGISTER(GlobalGameState);

const std::array<int, 10> GlobalGameState::g_bulletCount{250, 350, 450, 550, 650, 650, 700, 750, 800, 800};
const std::array<int, 10> GlobalGameState::g_missileCount{60, 90, 120, 200, 250, 300, 320, 330, 350, 350};
const std::array<int, 5> GlobalGameState::g_guideMissileCount{7, 15, 25, 30, 20};

void GlobalGameState::ClassFields::describe(eng::Describe<ClassFields>& d) {
  d.field("healthbarBG", &ClassFields::healthbarBG)
      .field("healthbarHat", &ClassFields::healthbarHat)
      .field("c_bulletCount", &ClassFields::c_bulletCount)
      .field("c_missileCount", &ClassFields::c_missileCount)
      .field("c_guideMissileCount", &ClassFields::c_guideMissileCount);
}

// Works on the caller's counter through the reference. From 1 it goes to 0; from 0 it goes to -1
// and is set back to 0.
void GlobalGameState::spend(int& counter) {
  counter -= 1;
  if (counter < 0) counter = 0;
}

void GlobalGameState::start() {
  if (!ctrl) eng::logError("GlobalGameState: the touch controller is not assigned");
  if (!cam) eng::logError("Camera not assigned!");
  // Replaces whatever textures the class fields held, so the component that starts last decides.
  healthbarBG = _healthbarBG;
  healthbarHat = _healthbarHat;
}

void GlobalGameState::onGUI() {
  if (ctrl) ctrl->draw();
}

void GlobalGameState::describe(eng::Describe<GlobalGameState>& d) {
  d.field("player", &GlobalGameState::player)
      .field("cam", &GlobalGameState::cam)
      .field("ctrl", &GlobalGameState::ctrl)
      .field("_healthbarBG", &GlobalGameState::_healthbarBG)
      .field("_healthbarHat", &GlobalGameState::_healthbarHat);
}

}  // namespace game
