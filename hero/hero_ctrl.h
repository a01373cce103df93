// The walking robot's controller: turns the player's input into motion of the robot's body
// and into parameters of its animator. One state machine over `baseState`; every fixed step
// reads input, casts the grounded ray and runs the routine of the current state. Root motion
// moves the robot on foot; jumps, swimming and flight write the body's velocity.
// The routines live in one .cpp per state (hero_ctrl_ground.cpp, hero_ctrl_climb.cpp, ...).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"
#include "engine/core/sequence.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "hero/water_volumes.h"

namespace game {

/// Outer state of the robot: which per-step routine runs.
enum class BaseState : int32_t { Base = 0, Climb = 1, Swim = 2, Fly = 3, Combat = 4, PhysX = 5 };
/// Inner state while climbing.
enum class ClimbState : int32_t { Climb = 0, Top = 1, Corner = 2, Wall = 3, Area = 4, Edge = 5, None = 6 };
/// The selected weapon.
enum class WeaponState : int32_t { None = 0, Sword = 1, Bow = 2, Rifle = 3, Pistol = 4 };

/// The robot controller component (on the robot's own object, beside its Animator, Rigidbody
/// and CapsuleCollider).
class HeroCtrl : public eng::Behaviour {
 public:
  /// The four animation-controller sets the animator is switched between.
  struct AnimControllers {
    eng::Asset<eng::AnimatorController> baseC;  ///< on foot and in combat
    eng::Asset<eng::AnimatorController> climb;  ///< while climbing
    eng::Asset<eng::AnimatorController> swim;   ///< in water
    eng::Asset<eng::AnimatorController> fly;    ///< in flight
    static void describe(eng::Describe<AnimControllers>& d);
  };
  /// The hand and holster weapon models (child objects of the robot).
  struct Weapons {
    eng::Ref<eng::GameObject> sword_Hand, sword_Holster;
    eng::Ref<eng::GameObject> bow_Hand, bow_Holster, bow_Quiver;
    eng::Ref<eng::GameObject> rifle_Hand, rifle_Holster;
    eng::Ref<eng::GameObject> pistol_Hand, pistol_Holster;
    static void describe(eng::Describe<Weapons>& d);
  };

  // ---- movement settings ----
  int32_t groundLayers = -1;       ///< layers the grounded and foot rays hit (bit n = layer n; -1 all)
  int32_t wallRunLayers = -1;      ///< layers the wall-run and wall-ahead rays hit (bit mask)
  bool canRotate = true;           ///< turning by the horizontal look input is allowed
  float rotSpeed = 90;             ///< turn factor: mX * rotSpeed * 0.5 degrees per second
  float baseDrag = 0;              ///< linear drag restored on leaving water or flight, 1/s
  float animSpeed = 1.2f;          ///< animator playback speed, applied once at creation
  float moveSpeed = 1.5f;          ///< multiplier on the root-motion displacement
  bool canJump = true;             ///< jumping from the ground is allowed
  float jumpHeight = 4;            ///< upward speed of a jump, m/s
  float groundedDistance = 1.5f;   ///< length of the grounded ray, m
  float setFloatDampTime = 0.15f;  ///< damping time of the animator's axis parameters, s
  bool canEvade = true;            ///< double-tap dodges are watched for
  float doubleTapSpeed = 0.3f;     ///< window for the second tap of a dodge, s

  // ---- dodge and wall-run bookkeeping ----
  bool isDoubleTap = false;                                                 ///< a double-tap watcher runs
  bool is2Fwd = false, is2Back = false, is2Left = false, is2Right = false;  ///< direction watchers running
  bool canWallRun = true;                                                   ///< the wall-run cool-down has passed

  // ---- state and body handles ----
  BaseState baseState = BaseState::Base;        ///< outer state; designer-set start state
  WeaponState weaponState = WeaponState::None;  ///< selected weapon
  Weapons weapons;                              ///< weapon model slots
  bool grounded = false;                        ///< this step's grounded ray hit something
  eng::Ref<eng::Animator> a;                    ///< the robot's animator (found at creation)
  eng::Ref<eng::Transform> hero;                ///< the robot's own node
  eng::Ref<eng::Rigidbody> rb;                  ///< the robot's body
  eng::Ref<eng::CapsuleCollider> col;           ///< the robot's capsule
  eng::RaycastHit groundHit;                    ///< last hit of the grounded ray
  bool canNextWeapon = true;                    ///< weapon cycling not locked
  bool canDrawHolster = true;                   ///< drawing/holstering not locked
  bool climbUp = false;                         ///< the climb check went upward
  bool climbLong = false;                       ///< the climb check's hit lay more than 1 m away
  bool isClimb = false;                         ///< a climb-start clip is still to be requested

  // ---- input snapshot (rewritten by every fixed step) ----
  float h = 0, v = 0;  ///< strafe and forward input, -1..1
  float mX = 0;        ///< horizontal look input (0 while Left Shift is held)
  bool doJumpDown = false, doAtk1Down = false, doAtk1 = false, doAtk2Down = false, doAtk2 = false;
  bool doFwd = false, doBack = false, doLeft = false, doRight = false;
  bool doNextWeapon = false, doCombat = false, doClimb = false;
  bool doWalk = false, doSprint = false, doSneak = false, doLShift = false;
  bool doDance1 = false, doDance2 = false, doDance3 = false;
  bool doPullLever = false, doPushButton = false, doThrow = false;

  // ---- scene links and animator data ----
  eng::Ref<eng::GameObject> carSwap;          ///< hidden when a rescue pickup is collected
  eng::Ref<eng::GameObject> InjuredCivilian;  ///< the rescued person carried on the robot
  eng::AnimatorStateInfo st;                  ///< layer-0 state snapshot of the last refresh
  AnimControllers animCtrl;                   ///< the controller sets

  // ---- climbing ----
  bool canClimb = true;                      ///< climbing allowed
  int32_t climbLayers = 1 << 9;              ///< layers the climb casts hit
  float climbSpeed = 0.7f;                   ///< base speed factor of every climb movement
  float climbCheckRadius = 0.4f;             ///< radius of the climb-check capsule, m
  float climbCheckDistance = 3;              ///< sweep length of the climb check, m (rewritten by each check)
  float climbOffsetToWall = 0.2f;            ///< distance kept to the climbed surface, m
  float heightOffsetToEdge = 2.12f;          ///< hanging depth below a ledge, m
  float smoothDistanceSpeed = 2;             ///< correction speed factor of MatchP
  ClimbState climbState = ClimbState::None;  ///< inner state while climbing
  eng::Ref<eng::Transform> curT;             ///< the climbable object being climbed
  eng::Vec3 nextPoint{0};                    ///< grab point on curT
  float cacheDist = 0;                       ///< the designer's climbCheckDistance, kept at creation
  bool reset = false;                        ///< the climb exit has run for the current None state
  bool isTop = false;                        ///< the climbed object can be pulled up onto
  bool isOverhang = false;                   ///< the climbed object is an overhang
  bool jumpOffNext = false;                  ///< request a jump on the next airborne ground step
  float cornerReach = 0.4f;                  ///< sideways reach of the grab point round a corner, m

  // ---- swimming ----
  bool canSwim = true;                          ///< swimming allowed
  float swimSpeed = 2.5f;                       ///< m/s
  float diveRotSpeed = 1;                       ///< dive tilt rate in water
  float waterDrag = 1.4f;                       ///< linear drag in water, 1/s
  float offsetToSurf = 1.6f;                    ///< floating depth below the surface, m
  eng::Vec3 liftVector{0};                      ///< (0, 2, 0) from creation on
  eng::Ref<eng::GameObject> cam;                ///< the object tagged "MainCamera" (found at creation)
  float distY = 0;                              ///< height of the water surface
  float curAngle = 0;                           ///< dive tilt angle, degrees
  std::vector<eng::Ref<eng::Transform>> bones;  ///< every node of the robot's hierarchy
  WaterVolumes water;                           ///< the water volumes the robot is in
  bool carrying = false;                        ///< a rescued person is carried (picked up, not yet dropped off)
  std::vector<eng::ObjectId> rescueTaken;       ///< pickups already collected (removal waits for the frame end)

  // ---- flying ----
  bool canFly = true;     ///< flying allowed
  float flySpeed = 7.5f;  ///< m/s
  float flyRotSpeed = 1;  ///< dive tilt rate in flight
  float flyDrag = 1.4f;   ///< linear drag in flight, 1/s
  float groundTime = 0;   ///< landing timer shared by the ground, combat and fly routines, s

  // ---- ragdoll and IK ----
  bool canRagdoll = true;             ///< the ground routine may start the ragdoll
  float startRagTime = 0.4f;          ///< normalized time of a "Fall" state after which the ragdoll starts
  float endRagForce = 0.1f;           ///< root-bone speed at or below which the ragdoll ends, m/s
  bool startRagdoll = false;          ///< forces a ragdoll start from the ground routine
  bool endRagdoll = false;            ///< forces the ragdoll to end on the next step
  bool useIdleFeetPlacement = true;   ///< foot placement enabled
  eng::Ref<eng::Transform> rootBone;  ///< the skeleton's root bone

  // ---- flight toggles ----
  bool isflystart = false, isflyend = false, tooggle = false;  ///< flight requests (FlyStart, flyend)
  bool isstart = false;                        ///< cleared by the transformation when the robot is shown again
  int count = 0;                               ///< set to -1 by the transformation, to 0 by FlyStart
  bool isflying = false, isflingover = false;  ///< in flight; flight ending
  int counter = 0;                             ///< ground-contact steps counted in flight

  /// The result of this step's grounded ray.
  bool Grounded() const { return grounded; }

  /// Flight toggles for on-screen controls (no game code calls them).
  void FlyStart();
  void flyend();

  // ---- engine callbacks ----
  void awake() override;
  void fixedUpdate() override;
  void onAnimatorMove() override;
  void onAnimatorIK(int layer) override;
  void lateUpdate() override;
  void onTriggerEnter(eng::Collider& other) override;
  void onTriggerExit(eng::Collider& other) override;

  static void describe(eng::Describe<HeroCtrl>& d);

  // ---- state routines and helpers (public so the state files and tests reach them) ----
  /// Step 1 of the fixed step: the input snapshot.
  void ReadInput();
  /// Step 3 of the fixed step: the grounded ray.
  void CheckGrounded();
  /// Ground routine (state Base), hero_ctrl_ground.cpp.
  void _Base();
  /// Landing timer on the ground and in the air (shared with the combat routine).
  void GroundedLandingTimer();
  void AirborneLandingTimer();
  /// Turns the robot about its up axis by the look input.
  void Turn();
  /// Keeps only the vertical part of the body's velocity (travel comes from root motion).
  void KillHorizontalVelocity();
  /// Swaps the animator to a controller set (no-op when unassigned).
  void SwitchController(const eng::Asset<eng::AnimatorController>& set);
  /// Refreshes `st` from layer 0 of the animator.
  void RefreshState();
  /// Clears the jump, dodge and wall-run requests once the state they asked for plays (the
  /// last step of the ground and combat routines, outside a transition).
  void ClearMoveRequests();

  // Climbing (hero_ctrl_climb.cpp).
  void CheckClimb();
  void _Climb();
  void ClimbTo();
  void WallClimb();
  void EdgeClimb();
  void CornerLerp(float speed);
  void PullUp();
  void ExitClimb();
  void MatchP(float dist, float desiredDist, eng::Vec3 positive, eng::Vec3 negative);

  // Wall run and double-tap dodges (hero_ctrl_wallrun.cpp).
  void WallGround();
  /// The walk, sprint and sneak keys on the ground and in combat (arguments: that gait is playing).
  void GaitToggles(bool walking, bool sprinting, bool sneaking);
  void WallRun();
  eng::Sequence WallRunCoolDown(float sec);
  eng::Sequence DoubleTap(float tapSpeed, float coolDown);
  eng::Sequence DoubleForward(float dTapSpeed, float coolDown);
  eng::Sequence DoubleBack(float dTapSpeed, float coolDown);
  eng::Sequence DoubleLeft(float dTapSpeed, float coolDown);
  eng::Sequence DoubleRight(float dTapSpeed, float coolDown);

  // Swimming and flying (hero_ctrl_swim_fly.cpp).
  void _Swim();
  void _Fly();
  void Floating(float distToSurf, eng::Vec3 liftVec);
  void DiveRotation(float speed);
  /// Trigger entry: rescue pickup, drop-off, water entry; trigger exit: water exit.
  void RescueAndWaterEnter(eng::Collider& other);
  void WaterExit(eng::Collider& other);

  // Combat and weapon switching (hero_ctrl_combat.cpp).
  void _Combat();
  eng::Sequence NextWeapon();
  eng::Sequence DrawHolster(float sec, eng::Ref<eng::GameObject> on, eng::Ref<eng::GameObject> off);
  eng::Sequence JustHolster();
  /// Ground routine C.1.2: draw the selected weapon; false when the ground pass must end.
  bool DrawWeapon();
  /// The hand and holster models of a weapon (empty for None or an unassigned slot).
  eng::Ref<eng::GameObject> HandModel(WeaponState w) const;
  eng::Ref<eng::GameObject> HolsterModel(WeaponState w) const;

  // Ragdoll and IK (hero_ctrl_ragdoll.cpp).
  void StartRagdoll();
  void _PhysX();
  void MainRotationRagDoll(float f);
  void EndRagdoll(int s);
  void FeetPlacementIK();
  void AimLookIK();
};

}  // namespace game
