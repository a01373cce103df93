// A trigger-held twin missile rack: while the trigger is down it launches a pair of missiles
// from its two muzzle points every shotInterval (in the fixed step); the missiles fly by
// their own mover. The fire and reload controls of the player form call SetTriggerState and
// Reload.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace game {

/// Twin missile rack.
class MissileCS : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> missileObj;             ///< projectile template
  eng::Asset<eng::AudioClip> shotSound;             ///< played per launch
  eng::Asset<eng::AudioClip> emptySound;            ///< played per try while empty
  eng::Asset<eng::AudioClip> reloadSound;           ///< played on reload
  bool isFireing = false;                           ///< trigger held
  float shotInterval = 0.175f;                      ///< seconds between launches
  float lastShotTime = 0;                           ///< game time of the last try
  bool unlimitedAmmo = false;                       ///< never runs dry
  int bulletCapacity = 40;                          ///< rack size
  int bulletCount = 40;                             ///< missiles left
  std::vector<eng::Ref<eng::Transform>> bulletpos;  ///< launch points; entries 0 and 1 are used

  /// Presses (true) or releases the trigger; a press fires at once.
  void SetTriggerState(bool fire);
  /// Refills the rack.
  void Reload();
  /// One launch if the interval allows.
  void Fire();

  void fixedUpdate() override;
  static void describe(eng::Describe<MissileCS>& d);
};

}  // namespace game
