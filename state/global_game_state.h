// The shared weapon state of a scene that uses the on-screen touch controls: it lets the
// touch controller draw itself in the overlay pass, keeps the health-bar textures for every
// component, and holds the game-wide ammunition counters that the launchers lower.
#pragma once

#include <array>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/process.h"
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

  /// The storage of the class fields: one per process (listed by --inspect as
  /// "GlobalGameState"), back to these values at every eng::resetProcess().
  struct ClassFields {
    eng::Asset<eng::Texture> healthbarBG;
    eng::Asset<eng::Texture> healthbarHat;
    int c_bulletCount = 0;
    int c_missileCount = 0;
    int c_guideMissileCount = 0;

    static constexpr const char* kProcessName = "GlobalGameState";
    static void describe(eng::Describe<ClassFields>& d);
  };
  static ClassFields& classFields() { return eng::processObject<ClassFields>(); }

  static inline eng::Asset<eng::Texture>& healthbarBG = classFields().healthbarBG;    ///< shared bar background
  static inline eng::Asset<eng::Texture>& healthbarHat = classFields().healthbarHat;  ///< shared bar fill
  static inline int& c_bulletCount = classFields().c_bulletCount;    ///< game-wide bullets; never below 0
  static inline int& c_missileCount = classFields().c_missileCount;  ///< game-wide missiles; never below 0
  static inline int& c_guideMissileCount =
      classFields().c_guideMissileCount;  ///< game-wide guided missiles; never below 0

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
