// The player's jet in the flying levels. Tilting the phone turns, banks and pitches it (the
// reading at creation is the neutral hold), the on-screen stick gives thrust and a drag zone a
// sideways push, and two fire buttons fire its bullet and missile launchers. It stays inside
// the 2000 x 2000 square and below 200 m. Enemy bullets, mini rockets and buildings hurt it
// through its PlayerHealthManager; it smokes when damaged and is replaced by a wreck, which
// the "Jet" camera then follows, when the health runs out. JetInput adds the desktop and
// gamepad controls.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace eng {
class TouchController;
class Text;
class ParticleEmitter;
class ParticleSystem;
class Rigidbody;
}  // namespace eng

namespace game {

class WeaponLauncher;
class HittedGUI;
class CameraShake;
class JetInput;

/// Flight model, damage and fire of the player jet.
class PlayerControl : public eng::Behaviour {
 public:
  float turnSpeed = 10;                                ///< yaw degrees per physics step per g of sideways tilt
  float maxTurnLean = 50;                              ///< bank degrees per g of sideways tilt
  float maxTilt = 50;                                  ///< pitch degrees per g of forward tilt
  float sensitivity = 10;                              ///< attitude interpolation factor; 1 or more takes it at once
  float forwardForce = 1;                              ///< thrust factor
  float sideForce = 1;                                 ///< sideways push factor
  float normalizedSpeed = 10;                          ///< thrust factor
  eng::Vec3 euler{0};                                  ///< target attitude, degrees (pitch, yaw, bank)
  eng::Ref<eng::TouchController> touchCtrl;            ///< source of "Vertical" (thrust) and "Mouse X" (push)
  eng::Ref<WeaponLauncher> b_WeaponLauncher;           ///< bullets; default "Player/weapon/Bullet"
  eng::Ref<WeaponLauncher> m_WeaponLauncher;           ///< missiles
  eng::Vec3 initAccel{0};                              ///< accelerometer reading at creation (neutral hold), g
  eng::Ref<eng::Text> healthPer;                       ///< not used
  eng::Ref<HittedGUI> hittedGUI;                       ///< hit flash overlays
  eng::Ref<eng::GameObject> deadObj;                   ///< wreck template spawned at zero health
  eng::Ref<eng::ParticleEmitter> pEmitter;             ///< damage smoke (the child "Smoke")
  eng::Ref<eng::Transform> myTransform;                ///< own node
  eng::Ref<CameraShake> camShake;                      ///< shaken by mini rockets
  bool isShootBullet = false;                          ///< bullet fire button held
  bool isShootMissile = false;                         ///< missile fire button held
  std::vector<eng::Ref<eng::ParticleSystem>> muzzles;  ///< bullet muzzle flashes (entries 0 and 1)
  eng::Ref<eng::ParticleSystem> missileshootParticle;  ///< missile launch flash

  void EnableShootBullet();
  void DisableShootBullet();
  void EnableShootMissile();
  void DisableShootMissile();

  /// The tilt the attitude model reads: the accelerometer plus JetInput's sources, g.
  eng::Vec3 tiltReading() const;

  void awake() override;
  void fixedUpdate() override;
  void update() override;
  void onCollisionEnter(const eng::Collision& c) override;
  /// Trigger projectiles (rounds that pass through one another) hurt as their contacts do.
  void onTriggerEnter(eng::Collider& other) override;
  static void describe(eng::Describe<PlayerControl>& d);

 private:
  void afterContact();
  eng::Ref<JetInput> jetInput;
  bool hit = false;
  float posY = 0;
  float moveVal = 0;
  bool crashed = false;
};

}  // namespace game
