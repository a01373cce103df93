// An enemy helicopter's fight mode, switched on by its patrol mode when the player comes
// near: Attack runs in toward the player with the missile launcher allowed to fire, breaks
// off when nearly overhead or when the player slips off its nose (Idle cruises on), turns in
// place back toward the player (Turn), and Avoid steers round what its probe rays meet. It
// keeps a vertical gap to the player and stays under a ceiling of 130 m.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"
#include "engine/physics/collision.h"

namespace game {

class ShootGuideMissile;

/// Fight mode of an enemy helicopter; starts disabled.
class HelicopterBehaviourF : public eng::Behaviour {
 public:
  enum class HeliState : int32_t { Attack = 0, Idle = 1, Turn = 2, Avoid = 3 };
  enum class RightState : int32_t { Normal = 0, Right = 1, Left = 2 };
  enum class UpState : int32_t { Normal = 0, Up = 1, Down = 2 };

  eng::Ref<eng::Transform> Target;  ///< the player; unset: the player's form in use, looked up each frame
  float moveSpeed = 10;             ///< forward speed, m/s
  float angularSpeed = 0.3f;        ///< turn rate factor while attacking (per second)
  bool avoidFlag = false;           ///< not used
  float upTime = 5;                 ///< not used
  float turnTime = 4;               ///< seconds an avoidance lasts after its last trigger
  float idleTime = 10;              ///< seconds of cruising before turning back
  float UDSpeed = 3;                ///< vertical speed of height corrections, m/s
  float maxDistance = 400;          ///< distance beyond which cruising turns back, m
  int32_t detectLayers = 0;         ///< layers the probe rays hit (bit n = layer n)
  RightState rState = RightState::Normal;  ///< not used
  UpState uState = UpState::Normal;        ///< not used
  HeliState heliState = HeliState::Attack;  ///< current state

  static constexpr float kCeiling = 130;  ///< altitude above which it sinks, m

  void start() override;
  void update() override;
  static void describe(eng::Describe<HelicopterBehaviourF>& d);

 private:
  void verticalGap(float window, float dt);
  // The forward ray (30 m) and, when it misses, the downward one; true when one hit, which
  // stops the state's handler this frame (a hit on anything but a missile or bullet avoids).
  bool probes(float down);
  void forward(float dt);
  void setShootable(bool on);
  void Idle(float now, float dt);
  void Turn(float dt);
  void Avoid(float now, float dt);
  void Attack(float now, float dt);

  eng::Ref<eng::Transform> myTransform;
  eng::Ref<ShootGuideMissile> sgm;
  eng::Vec3 deltaPos{0}, deltaPos1{0};
  float dist = 0, distY = 0, angle = 0;
  bool attackFlag = false;
  float initUpTime = 0, initTurnTime = 0, initIdleTime = 0;
  eng::RaycastHit hit, hit1;
  bool warned_ = false;
};

}  // namespace game
