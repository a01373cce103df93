/*
 * Shows an enemy's health as a bar at its projected screen position. update decides whether the
 * bar may appear, storing the projected point and setting flag; onGUI then draws only while flag
 * is set. Both rely on the camera and screen size cached in awake.
 */
#include "enemies/enemy_health_bar.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/services/screen.h"
#include "engine/ui/gui.h"

namespace game {

ENG_REGISTER(enemyHealthBar);

void enemyHealthBar::InitHealth(float maxVal) {
  health = maxVal;
  maxHealth = maxVal;
}

void enemyHealthBar::RecvHealthVal(float hVal) { health = std::max(hVal, 0.f); }

void enemyHealthBar::awake() {
  myTransform = &transform();
  myCamera = eng::Camera::main(world());
  width = eng::Screen::width();
  height = eng::Screen::height();
  myCam = world().find("Main Camera");
}

void enemyHealthBar::update() {
  if (world().time().timeScale == 0) {
    flag = false;
    return;
  }
  // The counter is not reset, so from 0 it holds back only the first three unpaused updates.
  interval += 1;
  if (interval < 4) return;
  eng::GameObject* cam = myCam.get();
  eng::Camera* camera = myCamera.get();
  if (!cam || !camera) {
    flag = false;
    return;
  }
  const eng::Vec3 here = transform().position();
  if (glm::distance(here, cam->transform().position()) > 400) {
    flag = false;
    return;
  }
  worldPosition = here;
  // The offset is not normalised, so this is depth along the view axis: the enemy must be at least
  // 0.8 metres in front.
  if (glm::dot(camera->transform().forward(), worldPosition - camera->transform().position()) < 0.8f) {
    flag = false;
    return;
  }
  screenPosition = camera->worldToScreenPoint(worldPosition);
  flag = true;
}

void enemyHealthBar::onGUI() {
  if (!flag) return;
  // At 1280 x 720 integer division gives a box from (598, 324), 85 wide and 72 high.
  const eng::Rect centre{float(width / 2 - width / 30), float(height / 2 - height / 20), float(width / 15),
                         float(height / 10)};
  if (!centre.contains(eng::Vec2{screenPosition.x, screenPosition.y})) return;
  eng::Gui& gui = eng::Gui::of(world());
  const float left = screenPosition.x - float(healthBarLeft / 2);
  // Flips the vertical axis: at height 720, a point at y = 400 with barTop 1 gives 319.
  const float top = float(height) - screenPosition.y - float(barTop);
  if (bg) gui.drawTexture(eng::Rect{left, top, 30, 3}, bg);
  // Drawn over the background; 50 of 200 health gives a width of 7.5. The zero test guards the
  // division.
  if (hat && maxHealth != 0) gui.drawTexture(eng::Rect{left, top, health * 30 / maxHealth, 3}, hat);
}

void enemyHealthBar::describe(eng::Describe<enemyHealthBar>& d) {
  d.field("health", &enemyHealthBar::health)
      .field("maxHealth", &enemyHealthBar::maxHealth)
      .field("adjustment", &enemyHealthBar::adjustment)
      .field("healthBarLeft", &enemyHealthBar::healthBarLeft)
      .field("barTop", &enemyHealthBar::barTop)
      .field("bg", &enemyHealthBar::bg)
      .field("hat", &enemyHealthBar::hat)
      .field("interval", &enemyHealthBar::interval)
      .field("flag", &enemyHealthBar::flag)
      .method("InitHealth", &enemyHealthBar::InitHealth)
      .method("RecvHealthVal", &enemyHealthBar::RecvHealthVal);
}

}  // namespace game
