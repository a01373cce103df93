/*
 * Lets a ground site's launcher shoot only while the player's active form is within range, and
 * shuts down the guns and launchers under the site for good once it is dead.
 */
#include "enemies/emplacement_fire_control.h"

#include "engine/core/world.h"
#include "state/damageable.h"
#include "state/player_form.h"
#include "weapons/damage_control.h"
#include "weapons/shoot_bullet.h"
#include "weapons/shoot_guide_missile.h"
#include "weapons/shoot_tracer.h"

namespace game {

ENG_REGISTER(EmplacementFireControl);

// Either component can report the death; a site with neither counts as alive.
bool EmplacementFireControl::siteDead() const {
  if (const Damageable* d = damageableOf(gameObject()); d && d->IsDead()) return true;
  const DamageControl* dc = gameObject().get<DamageControl>();
  return dc && dc->targetDead();
}

void EmplacementFireControl::update() {
  if (off_) return;
  if (siteDead()) {
    off_ = true;
    for (ShootGuideMissile* s : gameObject().getAllInChildren<ShootGuideMissile>(true)) {
      s->shootable = false;
      s->setEnabled(false);
    }
    for (ShootTracer* s : gameObject().getAllInChildren<ShootTracer>(true)) s->setEnabled(false);
    for (ShootBullet* s : gameObject().getAllInChildren<ShootBullet>(true)) s->setEnabled(false);
    return;
  }
  ShootGuideMissile* l = launcher.get();
  // Tested after the death check, so a site without a launcher still gets its other weapons
  // switched off.
  if (!l) return;
  const eng::Transform* form = activePlayerTransform(world());
  // No active form means no shooting; a distance equal to range still counts as inside.
  l->shootable = form && glm::distance(form->position(), transform().position()) <= range;
}

void EmplacementFireControl::describe(eng::Describe<EmplacementFireControl>& d) {
  d.field("launcher", &EmplacementFireControl::launcher).field("range", &EmplacementFireControl::range);
}

}  // namespace game
