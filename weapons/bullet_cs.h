// A trigger-held gun with its own magazine: while the trigger is down it fires a pair of
// bullets from its two muzzle points every shotInterval (in the fixed step), scattered by
// `spread` and pushed along the gun; empty, it clicks. The fire and reload controls of the
// player form that carries it call SetTriggerState and Reload.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace game {

/// Twin-muzzle bullet gun.
class BulletCS : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> bullet;                 ///< projectile template
  eng::Asset<eng::AudioClip> shotSound;             ///< played per shot
  eng::Asset<eng::AudioClip> emptySound;            ///< played per try while empty
  eng::Asset<eng::AudioClip> reloadSound;           ///< played on reload
  bool isFireing = false;                           ///< trigger held
  float shotInterval = 0.175f;                      ///< seconds between shots
  float lastShotTime = 0;                           ///< game time of the last try
  float spread = 0;                                 ///< scatter of the shot direction
  float forceShoot = 0;                             ///< push along the shot direction, newtons
  bool unlimitedAmmo = false;                       ///< never runs dry
  int bulletCapacity = 40;                          ///< magazine size
  int bulletCount = 40;                             ///< rounds left
  std::vector<eng::Ref<eng::Transform>> bulletpos;  ///< muzzle points; entries 0 and 1 are used

  /// Presses (true) or releases the trigger; a press fires at once.
  void SetTriggerState(bool fire);
  /// Refills the magazine.
  void Reload();
  /// One shot if the interval allows.
  void Fire();

  void fixedUpdate() override;
  static void describe(eng::Describe<BulletCS>& d);
};

}  // namespace game
