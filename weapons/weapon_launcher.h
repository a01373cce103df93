// A launcher of the player (and of enemy aircraft): Shoot() fires its projectile template
// from every muzzle point, aimed through the player's crosshair when it sits on the player,
// at most once per FireRate, from a magazine that reloads itself; a seeker locks on to
// target-tagged objects in front of it and draws its markers. Fire buttons, GunShooter and
// weapon controllers call Shoot every frame the trigger is held.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "state/indicator.h"
#include "weapons/weapon_base.h"

namespace game {

/// Projectile launcher with magazine, reload and lock-on.
class WeaponLauncher : public WeaponBase {
 public:
  bool pl = false;                                     ///< volley mode: also fire Missile from MissileOuter 0 and 1
  std::vector<eng::Ref<eng::Transform>> MissileOuter;  ///< volley muzzle points
  eng::Ref<eng::GameObject> Missile;                   ///< volley projectile template
  float FireRate = 0.1f;                               ///< minimum seconds between shots
  float Spread = 0;                                    ///< volley scatter
  float ForceShoot = 8000;                             ///< not used by the shot
  int NumBullet = 1;                                   ///< volleys per shot
  int Ammo = 10;                                       ///< rounds left in the magazine
  int AmmoMax = 10;                                    ///< magazine size
  bool InfinityAmmo = false;                           ///< never runs dry
  float ReloadTime = 1;                                ///< seconds to reload
  bool ShowHUD = true;                                 ///< draw lock-on markers
  eng::Asset<eng::Texture> TargetLockOnTexture;        ///< marker of a candidate target
  eng::Asset<eng::Texture> TargetLockedTexture;        ///< marker of the locked target
  float DistanceLock = 200;                            ///< lock range, metres
  float TimeToLock = 2;                                ///< seconds after an unlock before a new lock
  float AimDirection = 0.8f;                           ///< minimum cosine to the target for a lock
  bool Seeker = false;                                 ///< lock on to targets
  eng::Ref<eng::GameObject> Shell;                     ///< main projectile template
  float ShellLifeTime = 4;                             ///< seconds before a main projectile copy is removed
  std::vector<eng::Ref<eng::Transform>> ShellOuter;    ///< main muzzle points
  int ShellOutForce = 300;                             ///< launch force factor
  std::vector<eng::Asset<eng::AudioClip>> SoundGun;    ///< one played at random per shot
  eng::Asset<eng::AudioClip> SoundReloading;           ///< reload start
  eng::Asset<eng::AudioClip> SoundReloaded;            ///< reload end
  std::vector<eng::Ref<eng::ParticleSystem>> muzzles;  ///< muzzle flashes, one per main muzzle point

  // Run-time state.
  float timetolockcount = 0;              ///< time of the last unlock
  float nextFireTime = 0;                 ///< time of the last shot
  eng::Ref<eng::GameObject> target;       ///< locked target
  eng::Vec3 torqueTemp{0, 0, 0};          ///< current spin of TorqueObject
  float reloadTimeTemp = 0;               ///< reload start time
  bool Reloading = false;                 ///< a reload is running
  float ReloadingProcess = 0;             ///< remaining reload fraction, 1 down to 0
  eng::Ref<eng::GameObject> player;       ///< the "Player" object two levels up, or none
  eng::Ref<eng::Transform> camTransform;  ///< camera the crosshair ray is cast from
  int currentOuter = 0;                   ///< not used

  /// Fires once if the magazine and the rate of fire allow.
  void Shoot();
  /// Drops the lock and restarts the lock delay.
  void Unlock();
  /// Draws one lock-on marker on `aimtarget`.
  void DrawTargetLockon(eng::Transform& aimtarget, bool locked);
  /// The aim vector of a main shot (not normalised); zero without a player.
  eng::Vec3 aimVector();

  void awake() override;
  void update() override;
  void onGUI() override;
  static void describe(eng::Describe<WeaponLauncher>& d);

 private:
  void setOwnerOf(eng::GameObject& copy);
  eng::Camera* aimCamera();
  eng::Ref<eng::AudioSource> audio;
  eng::Ref<Indicator> indicator_;  // the player's crosshair, found on the first aimed shot
};

}  // namespace game
