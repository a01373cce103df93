// A small health bar drawn over an enemy near the middle of the screen (where the player
// aims), fed by the hit points of aircraft, drones and helicopters through InitHealth and
// RecvHealthVal; hidden while paused, beyond 400 m from the main camera or off to the side.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"

namespace game {

/// Overlay health bar of an enemy.
class enemyHealthBar : public eng::Behaviour {
 public:
  /// Sets health and maxHealth to `maxVal`.
  void InitHealth(float maxVal);
  /// Sets health to `hVal`, not below 0.
  void RecvHealthVal(float hVal);

  float health = 100;            ///< value shown
  float maxHealth = 100;         ///< value that fills the bar
  eng::Asset<eng::Texture> bg;   ///< frame of the bar, 30 x 3 px (optional)
  eng::Asset<eng::Texture> hat;  ///< fill of the bar, health / maxHealth of the frame (optional)
  bool shown() const { return flag; }
  eng::Vec3 screen() const { return screenPosition; }

  void awake() override;
  void update() override;
  void onGUI() override;
  static void describe(eng::Describe<enemyHealthBar>& d);

 private:
  float adjustment = 5;
  eng::Vec3 worldPosition{0};
  eng::Vec3 screenPosition{0};
  eng::Ref<eng::Transform> myTransform;
  eng::Ref<eng::Camera> myCamera;
  int healthBarLeft = 30;
  int barTop = 1;
  int width = 0, height = 0;
  eng::Ref<eng::GameObject> myCam;
  int interval = 0;
  bool flag = false;
};

}  // namespace game
