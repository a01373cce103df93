// The impact component of every projectile (bullets, rockets, missiles): on contact it
// decides by the tag and the name of what it touched whom to hurt (the player's health, the
// hit points of aircraft, the ground targets), explodes with area damage and push when it is
// explosive, leaves its effect and removes itself. Launchers set its Owner; homing movers
// call Active when their fuel runs out.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collision.h"
#include "state/damageable.h"
#include "weapons/damage_base.h"

namespace game {

/// Impact and blast of a projectile.
class Damage : public DamageBase {
 public:
  bool Explosive = false;          ///< area damage and push when the projectile ends
  float ExplosionRadius = 20;      ///< blast radius, metres
  float ExplosionForce = 1000;     ///< blast push strength, newtons
  bool HitedActive = true;         ///< whether a contact ends the projectile at all
  float TimeActive = 0;            ///< fuse, seconds after creation; 0 for none
  bool RandomTimeActive = false;   ///< draw the fuse once in [0.5, 1] x TimeActive
  eng::Asset<eng::AudioClip> hit;  ///< played on a direct hit

  /// Ends the projectile with its effect, with area damage when explosive.
  void Active();
  /// Ends the projectile with its effect, never with area damage.
  void ActiveE();
  /// Ends the projectile on water (its water effect in place of the effect).
  void WaterActive();
  /// Hurts and pushes everything within the blast radius.
  void ExplosionDamage();
  /// Direct damage to what `c` touched.
  void NormalDamage(const eng::Collision& c);
  /// The contact rules, for what a contact or a test hands in.
  void onHit(const eng::Collision& c);
  bool ended() const { return ended_; }

  void start() override;
  void update() override;
  void onCollisionEnter(const eng::Collision& c) override;
  /// Projectiles whose collider is a trigger (they pass through one another instead of
  /// bouncing) touch things through here.
  void onTriggerEnter(eng::Collider& other) override;
  static void describe(eng::Describe<Damage>& d);

 private:
  void end(const eng::Ref<eng::GameObject>& effect, bool blast);
  /// `receiver` takes `amount` through the damage door, from this projectile.
  void hurt(Damageable& receiver, int amount) { receiver.TakeDamage(amount, &gameObject()); }
  float timetemp = 0;
  eng::Ref<eng::AudioSource> myaudio;
  bool ended_ = false;  // a projectile ends once, however many contacts its last step reported
};

}  // namespace game
