// The enemy aircraft's pilot: a per-frame state machine that picks the flight model's
// steering point, locks on to the player, fires the aircraft's launchers when the player is
// in front and in range, breaks off after a close pass and pulls up when it flies too low or
// toward an obstacle. Carrier jets get it enabled some seconds after take-off.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace game {

class FlightSystem;

/// State of an aircraft's AI.
enum class AIState : int { Idle = 0, Patrol = 1, Attacking = 2, TurnPosition = 3, FlyUP = 4 };
/// How the target moved since the previous frame.
enum class TargetBehavior : int { Static = 0, Moving = 1, Flying = 2 };

/// AI of an enemy jet.
class AIController : public eng::Behaviour {
 public:
  bool attakingflag = false;           ///< request: toggle between Attacking and Patrol next frame
  std::vector<std::string> TargetTag;  ///< not read
  eng::Ref<eng::GameObject> Target;    ///< the object being attacked
  float TimeToLock = 0;                ///< seconds after creation before the aircraft may lock on
  float AttackDirection = 0.5f;        ///< minimum cosine between the nose and the target for firing
  float DistanceLock = std::numeric_limits<float>::max();  ///< not read
  float DistanceAttack = 300;               ///< firing distance, metres; beyond it the aircraft speeds up
  float FlyDistance = 10000;                ///< leash distance, metres
  eng::Ref<eng::Transform> CenterOfBattle;  ///< not read
  AIState AIstate = AIState::Patrol;        ///< current state
  int WeaponSelected = 0;                   ///< index of the launcher that is fired
  int AttackRate = 80;                      ///< a shot when a random 0..99 exceeds it
  bool Gunfirfalg = false;                  ///< a weapon was launched this frame
  bool timefalg = false;                    ///< set when a pull-up begins; never cleared

  /// The firing decision toward `targetPos`; always true.
  bool shootTarget(eng::Vec3 targetPos);
  /// Break off: random turn offset, TurnPosition.
  void turnPosition();
  /// Back to the battle position, Idle.
  void gotoCenter();
  /// Classifies the target's motion since the previous frame.
  void TargetBehaviorCal();

  /// Run-time values, for tests and the dump.
  bool isAttackingPass() const { return attacking; }
  bool pullUpPhase() const { return Sang360; }
  TargetBehavior targetBehaviour() const { return targetHavior; }
  eng::Vec3 turnOffset() const { return directionTurn; }
  float stateTime() const { return timestatetemp; }

  void start() override;
  void update() override;
  static void describe(eng::Describe<AIController>& d);

 private:
  void idle();
  void patrol();
  void attackingState();
  void turnPositionState();
  void flyUp();
  bool playerExists() const { return player.get() != nullptr; }

  float timestatetemp = 0;
  float timetolockcount = 0;
  eng::Ref<FlightSystem> flight;
  bool attacking = false;
  bool Sang360 = false;
  bool Urofalg = false;
  eng::Vec3 directionTurn{0};
  TargetBehavior targetHavior = TargetBehavior::Static;
  eng::Vec3 targetpositionTemp{0};
  float buho = 1;
  float SangValuex = 0, SangValuey = 0, SangValuez = 0;
  eng::Ref<eng::Transform> player;
  eng::Transform* myTransform = nullptr;
  float dot = 0;
  eng::Vec3 battleposition{0};
};

}  // namespace game
