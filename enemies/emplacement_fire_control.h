// The fire control of a missile site (a launcher, a SAM site, a radar's guns): it allows the
// launcher's fire while the player form in use is within range, and once the site is dead
// (its health gone, or its walker's) it switches every gun, launcher and mortar on it off.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace game {

class ShootGuideMissile;

/// Range gate and shut-down of a site's weapons.
class EmplacementFireControl : public eng::Behaviour {
 public:
  eng::Ref<ShootGuideMissile> launcher;  ///< the launcher whose fire it allows; optional
  float range = 150;                     ///< fire is allowed within this distance, metres

  void update() override;
  static void describe(eng::Describe<EmplacementFireControl>& d);

 private:
  bool siteDead() const;
  bool off_ = false;
};

}  // namespace game
