// What the vehicles' trigger-held twin weapons share (the gun and the missile rack): while the
// trigger is down they fire a pair of rounds, one from each of two muzzle points, every
// shotInterval (in the fixed step); each shot takes a round from the magazine, an empty
// magazine clicks, and a reload refills it. The fire and reload controls of the player form
// that carries one call SetTriggerState and Reload. What a pair is made of is the weapon's own.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace game {

/// Base of the trigger-held twin-muzzle weapons with a magazine.
class TwinGun : public eng::Behaviour {
 public:
  eng::Asset<eng::AudioClip> shotSound;             ///< played per shot
  eng::Asset<eng::AudioClip> emptySound;            ///< played per try while empty
  eng::Asset<eng::AudioClip> reloadSound;           ///< played on reload
  bool isFireing = false;                           ///< trigger held
  float shotInterval = 0.175f;                      ///< seconds between shots
  float lastShotTime = 0;                           ///< game time of the last try
  bool unlimitedAmmo = false;                       ///< never runs dry
  int bulletCapacity = 40;                          ///< magazine size
  int bulletCount = 40;                             ///< rounds left
  std::vector<eng::Ref<eng::Transform>> bulletpos;  ///< muzzle points; entries 0 and 1 are used

  /// Presses (true) or releases the trigger; a press fires at once.
  void SetTriggerState(bool fire);
  /// Refills the magazine.
  void Reload();
  /// One shot if the interval and the magazine allow.
  void Fire();

  void fixedUpdate() override;
  static void describe(eng::Describe<TwinGun>& d);

 protected:
  /// Makes the pair of one shot.
  virtual void launch() = 0;
  /// One copy of `tmpl` at each muzzle point, turned to `rotation(muzzle)` and owned by the
  /// root of this weapon's hierarchy (so it never hits the vehicle that carries it). Returns
  /// the copies made.
  template <class Rotation>
  std::vector<eng::GameObject*> spawnPair(eng::GameObject* tmpl, Rotation rotation) {
    std::vector<eng::GameObject*> out;
    if (!tmpl) return out;
    for (size_t k = 0; k < 2 && k < bulletpos.size(); ++k)
      if (eng::Transform* at = bulletpos[k].get())
        if (eng::GameObject* copy = spawnOwned(*tmpl, at->position(), rotation(*at))) out.push_back(copy);
    return out;
  }

 private:
  eng::GameObject* spawnOwned(eng::GameObject& tmpl, eng::Vec3 at, eng::Quat rotation);
  void playOnce(const eng::Asset<eng::AudioClip>& clip);
};

}  // namespace game
