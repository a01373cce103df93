// What the two guided-missile movers share: a missile flies forward with a random jitter,
// turns smoothly toward its target, drops a target that leaves its forward cone, may search
// for a new one among objects with its target tags, and detonates half a second before its
// lifetime ends; once it has gone off it is switched off at once. MoverGuideMissile (enemy missiles) and MoverMYMissile
// (the player's) differ only in the hooks below.
#pragma once

#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "weapons/weapon_base.h"

namespace eng {
class Rigidbody;
}

namespace game {

class Damage;

/// Base of the homing movers; not placed on objects itself.
class HomingMover : public WeaponBase {
 public:
  float Damping = 3;                 ///< turn rate factor toward the target (per second)
  float Speed = 80;                  ///< forward speed factor; velocity is Speed x step length
  float SpeedMax = 80;               ///< cap for Speed
  float SpeedMult = 1;               ///< increase of Speed per second while below the cap
  eng::Vec3 Noise{20, 20, 20};       ///< per-axis jitter added to the velocity, metres per second
  float TargetLockDirection = 0.5f;  ///< minimum cosine between the nose and the target direction
  int DistanceLock = 70;             ///< search range for new targets, metres
  int DurationLock = 40;             ///< frames to wait before searching
  bool Seeker = false;               ///< search for targets by tag
  float LifeTime = 5;                ///< seconds the missile lives
  bool locked = false;               ///< the search found a target (run-time)
  int timetorock = 0;                ///< frames counted toward DurationLock (run-time)
  float timeCount = 0;               ///< creation time, seconds (run-time)

  void awake() override;
  void fixedUpdate() override;
  void update() override;
  static void describe(eng::Describe<HomingMover>& d);

 protected:
  /// The point the missile turns toward.
  virtual eng::Vec3 aimPoint(const eng::GameObject& target) const = 0;
  /// The point whose direction the cone test uses.
  virtual eng::Vec3 conePoint(const eng::GameObject& target) const = 0;
  /// Called after the cone test dropped the target.
  virtual void targetLost() {}

 private:
  void search();
  bool switchedOffAfterImpact();
  Damage* damage();
  eng::Rigidbody* body();
  // This object's first Damage and Rigidbody, looked up again once gone (components are
  // appended, so a live one found stays the first).
  eng::Ref<Damage> damage_;
  eng::Ref<eng::Rigidbody> body_;
};

}  // namespace game
