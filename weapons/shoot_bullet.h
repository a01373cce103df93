// The gun of an emplacement or a patrol vehicle: bursts of scattered bullets at whichever
// player form is shown and within range, a burst of shootDuringTime then a rest of
// shootRestTime. Sits on the gun's muzzle; the patrol vehicle's health removes it at death.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace game {

/// Burst fire at the player forms in range.
class ShootBullet : public eng::Behaviour {
 public:
  eng::Ref<eng::Transform> player;       ///< the robot form; the object named "Player" when unset
  eng::Ref<eng::Transform> playercar;    ///< the excavator form; the object named "Tank" when unset
  eng::Ref<eng::GameObject> bullet;      ///< bullet template, one copy per form per shot
  float rndRange = 3;                    ///< scatter radius at the aim point, metres
  float shootInterval = 0.2f;            ///< seconds between shots in a burst
  float shootDuringTime = 1;             ///< burst length, seconds
  float shootRestTime = 2;               ///< rest between bursts, seconds
  int kind = 0;                          ///< not used
  float shootableDistance = 100;         ///< range, metres (plain distance)
  float lastRestTime = 0;                ///< game time the current rest began, seconds
  float shootingTime = 0;                ///< game time the current burst began, seconds
  float lastShootTime = 0;               ///< game time of the last shot, seconds
  bool restFlag = false;                 ///< resting between bursts
  eng::Ref<eng::Transform> myTransform;  ///< the shooter's own node (bullets leave from it)

  void awake() override;
  void start() override;
  void update() override;
  static void describe(eng::Describe<ShootBullet>& d);

 private:
  void fireAt(const eng::Transform& form);
  bool complained_ = false;
};

}  // namespace game
