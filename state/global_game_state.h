// The shared weapon state of a scene that uses the on-screen touch controls: it lets the
// touch controller draw itself in the overlay pass, keeps the health-bar textures for every
// component, and holds the game-wide ammunition counters that the launchers lower.
#pragma once

#include <array>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/kit/touch_controller.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"

namespace game {

/// Touch-overlay host and game-wide weapon counters.
class GlobalGameState : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> player;        ///< the object with the player jet's controller
  eng::Ref<eng::Camera> cam;               ///< camera of the scene; logged when missing
  eng::Ref<eng::TouchController> ctrl;     ///< on-screen touch controller; logged when missing
  eng::Asset<eng::Texture> _healthbarBG;   ///< health-bar background, copied to healthbarBG at start
  eng::Asset<eng::Texture> _healthbarHat;  ///< health-bar fill, copied to healthbarHat at start

  static eng::Asset<eng::Texture> healthbarBG;   ///< shared health-bar background
  static eng::Asset<eng::Texture> healthbarHat;  ///< shared health-bar fill
  static int c_bulletCount;                      ///< game-wide bullets; lowered per shot, never below 0
  static int c_missileCount;                     ///< game-wide missiles; lowered per shot, never below 0
  static int c_guideMissileCount;                ///< game-wide guided missiles; lowered per shot, never below 0

  static const std::array<int, 10> g_bulletCount;       ///< per-level bullet allowance; nothing reads it
  static const std::array<int, 10> g_missileCount;      ///< per-level missile allowance; nothing reads it
  static const std::array<int, 5> g_guideMissileCount;  ///< per-level guided missiles; nothing reads it

  static constexpr int ZONE_FORWARD = 0;
  static constexpr int ZONE_BACKWARD = 1;
  static constexpr int ZONE_BULLET = 2;
  static constexpr int ZONE_MISSILE = 3;
  static constexpr int ZONE_GUIDEMISSILE = 4;
  static constexpr int BULLETPOWER = 5;
  static constexpr int MISSILEPOWER = 30;

  /// Lowers a game-wide counter by one, setting it back to 0 if it went below.
  static void spend(int& counter);

  void start() override;
  void onGUI() override;
  static void describe(eng::Describe<GlobalGameState>& d);
};

}  // namespace game
