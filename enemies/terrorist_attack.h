// A stationary gunman: twice a second it checks the distance to the player form in play and,
// inside `limit` metres, shoots it down directly (one OnDamageBullet per check, no projectile),
// turning toward it with its muzzle flash and gunfire; one hit by a bullet or a missile kills
// it. Gunmen do not count toward the level's objectives.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"
#include "engine/physics/collision.h"
#include "engine/render/particle_emitter.h"

namespace game {

/// Terrorist gunman.
class TerroristAttack : public eng::Behaviour {
 public:
  eng::Ref<eng::Transform> Robo;  ///< the player's robot form; when unset, the form in play if it is the robot
  eng::Ref<eng::Transform> Car;   ///< the player's vehicle form; when unset, the form in play if it is not

  /// Animation event of the shooting clip: below 2 starts the muzzle flash, else stops it.
  void shootStart(int i);
  bool dead() const { return isdead; }

  void awake() override;
  void onCollisionEnter(const eng::Collision& c) override;
  /// The same for rounds whose collider is a trigger.
  void onTriggerEnter(eng::Collider& other) override;
  static void describe(eng::Describe<TerroristAttack>& d);

 private:
  eng::Sequence checkDistance();
  void flash(bool on);
  void hurt(eng::Transform& form);
  /// The two forms for this check: the designer's, or the form in play for one left unset.
  void formsNow(eng::Transform*& robo, eng::Transform*& car);
  eng::Ref<eng::ParticleEmitter> shootParticle;
  float limit = 70;
  eng::Ref<eng::Animator> terroristAnim;
  bool isdead = false;
};

}  // namespace game
