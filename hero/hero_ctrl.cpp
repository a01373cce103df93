/*
 * Runs the robot as a state machine around its animator. Setup caches the components and bones and
 * turns the limbs into passive triggers; after that each fixed step reads input, tests the ground,
 * feeds the animator and runs the one routine that belongs to baseState. Root motion from the
 * animator moves the robot only on foot and in combat, while swimming and flying get their tilt in
 * the late step. The helpers at the end share groundTime and the cached state st, so a routine has
 * to refresh st before it tests tags.
 */
#include "hero/hero_ctrl.h"

#include "engine/anim/animator_contract.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "hero/hero_animator_names.h"

namespace game {

using namespace robot_anim;

namespace {
// What each controller set must define: every set the parameters; the on-foot set the
// ground and combat states and tags, the climbing set the climb tags.
using Set = eng::Asset<eng::AnimatorController> HeroCtrl::AnimControllers::*;
// The member pointer lets one function serve all four sets: the lambda picks that set from
// whichever HeroCtrl it is given, and yields null when none is assigned.
bool registerSet(const char* role, Set set, std::vector<Name> states, std::vector<Name> tags) {
  return eng::registerAnimatorContract<HeroCtrl>(
      role, [set](HeroCtrl& c) -> const eng::AnimatorController* { return (c.animCtrl.*set).get(); },
      {allParameters(), std::move(states), std::move(tags)});
}
// Being a namespace-scope constant, this registers the contracts during static initialisation,
// before any HeroCtrl is needed. The && chain stops at the first false, which would leave the
// later sets unregistered.
const bool kContractsRegistered =
    registerSet("baseC", &HeroCtrl::AnimControllers::baseC, groundStates(), groundTags()) &&
    registerSet("climb", &HeroCtrl::AnimControllers::climb, {}, climbTags()) &&
    registerSet("swim", &HeroCtrl::AnimControllers::swim, {}, {}) &&
    registerSet("fly", &HeroCtrl::AnimControllers::fly, {}, {});
}  // namespace

ENG_REGISTER(HeroCtrl);

void HeroCtrl::AnimControllers::describe(eng::Describe<AnimControllers>& d) {
  d.field("baseC", &AnimControllers::baseC)
      .field("climb", &AnimControllers::climb)
      .field("swim", &AnimControllers::swim)
      .field("fly", &AnimControllers::fly);
}

void HeroCtrl::Weapons::describe(eng::Describe<Weapons>& d) {
  d.field("sword_Hand", &Weapons::sword_Hand)
      .field("sword_Holster", &Weapons::sword_Holster)
      .field("bow_Hand", &Weapons::bow_Hand)
      .field("bow_Holster", &Weapons::bow_Holster)
      .field("bow_Quiver", &Weapons::bow_Quiver)
      .field("rifle_Hand", &Weapons::rifle_Hand)
      .field("rifle_Holster", &Weapons::rifle_Holster)
      .field("pistol_Hand", &Weapons::pistol_Hand)
      .field("pistol_Holster", &Weapons::pistol_Holster);
}

// The strings are independent of the C++ names, so renaming a member does not rename its described
// field. FlyStart and flyend are described as methods so that a UiEvent binding can call them by
// name.
void HeroCtrl::describe(eng::Describe<HeroCtrl>& d) {
  eng::describeEnum<BaseState>({{BaseState::Base, "Base"},
                                {BaseState::Climb, "Climb"},
                                {BaseState::Swim, "Swim"},
                                {BaseState::Fly, "Fly"},
                                {BaseState::Combat, "Combat"},
                                {BaseState::PhysX, "PhysX"}});
  eng::describeEnum<ClimbState>({{ClimbState::Climb, "Climb"},
                                 {ClimbState::Top, "Top"},
                                 {ClimbState::Corner, "Corner"},
                                 {ClimbState::Wall, "Wall"},
                                 {ClimbState::Area, "Area"},
                                 {ClimbState::Edge, "Edge"},
                                 {ClimbState::None, "None"}});
  eng::describeEnum<WeaponState>({{WeaponState::None, "None"},
                                  {WeaponState::Sword, "Sword"},
                                  {WeaponState::Bow, "Bow"},
                                  {WeaponState::Rifle, "Rifle"},
                                  {WeaponState::Pistol, "Pistol"}});
  d.field("groundLayers", &HeroCtrl::groundLayers)
      .field("wallRunLayers", &HeroCtrl::wallRunLayers)
      .field("canRotate", &HeroCtrl::canRotate)
      .field("rotSpeed", &HeroCtrl::rotSpeed)
      .field("baseDrag", &HeroCtrl::baseDrag)
      .field("animSpeed", &HeroCtrl::animSpeed)
      .field("moveSpeed", &HeroCtrl::moveSpeed)
      .field("canJump", &HeroCtrl::canJump)
      .field("jumpHeight", &HeroCtrl::jumpHeight)
      .field("groundedDistance", &HeroCtrl::groundedDistance)
      .field("setFloatDampTime", &HeroCtrl::setFloatDampTime)
      .field("canEvade", &HeroCtrl::canEvade)
      .field("doubleTapSpeed", &HeroCtrl::doubleTapSpeed)
      .field("isDoubleTap", &HeroCtrl::isDoubleTap)
      .field("is2Fwd", &HeroCtrl::is2Fwd)
      .field("is2Back", &HeroCtrl::is2Back)
      .field("is2Left", &HeroCtrl::is2Left)
      .field("is2Right", &HeroCtrl::is2Right)
      .field("canWallRun", &HeroCtrl::canWallRun)
      .field("baseState", &HeroCtrl::baseState)
      .field("weaponState", &HeroCtrl::weaponState)
      .field("weapons", &HeroCtrl::weapons)
      .field("grounded", &HeroCtrl::grounded)
      .field("canNextWeapon", &HeroCtrl::canNextWeapon)
      .field("canDrawHolster", &HeroCtrl::canDrawHolster)
      .field("climbUp", &HeroCtrl::climbUp)
      .field("climbLong", &HeroCtrl::climbLong)
      .field("isClimb", &HeroCtrl::isClimb)
      .field("h", &HeroCtrl::h)
      .field("v", &HeroCtrl::v)
      .field("mX", &HeroCtrl::mX)
      .field("carSwap", &HeroCtrl::carSwap)
      .field("InjuredCivilian", &HeroCtrl::InjuredCivilian)
      .field("animCtrl", &HeroCtrl::animCtrl)
      .field("canClimb", &HeroCtrl::canClimb)
      .field("climbLayers", &HeroCtrl::climbLayers)
      .field("climbSpeed", &HeroCtrl::climbSpeed)
      .field("climbCheckRadius", &HeroCtrl::climbCheckRadius)
      .field("climbCheckDistance", &HeroCtrl::climbCheckDistance)
      .field("climbOffsetToWall", &HeroCtrl::climbOffsetToWall)
      .field("heightOffsetToEdge", &HeroCtrl::heightOffsetToEdge)
      .field("smoothDistanceSpeed", &HeroCtrl::smoothDistanceSpeed)
      .field("climbState", &HeroCtrl::climbState)
      .field("nextPoint", &HeroCtrl::nextPoint)
      .field("cacheDist", &HeroCtrl::cacheDist)
      .field("reset", &HeroCtrl::reset)
      .field("isTop", &HeroCtrl::isTop)
      .field("isOverhang", &HeroCtrl::isOverhang)
      .field("jumpOffNext", &HeroCtrl::jumpOffNext)
      .field("cornerReach", &HeroCtrl::cornerReach)
      .field("canSwim", &HeroCtrl::canSwim)
      .field("swimSpeed", &HeroCtrl::swimSpeed)
      .field("diveRotSpeed", &HeroCtrl::diveRotSpeed)
      .field("waterDrag", &HeroCtrl::waterDrag)
      .field("offsetToSurf", &HeroCtrl::offsetToSurf)
      .field("liftVector", &HeroCtrl::liftVector)
      .field("distY", &HeroCtrl::distY)
      .field("curAngle", &HeroCtrl::curAngle)
      .field("carrying", &HeroCtrl::carrying)
      .field("canFly", &HeroCtrl::canFly)
      .field("flySpeed", &HeroCtrl::flySpeed)
      .field("flyRotSpeed", &HeroCtrl::flyRotSpeed)
      .field("flyDrag", &HeroCtrl::flyDrag)
      .field("groundTime", &HeroCtrl::groundTime)
      .field("canRagdoll", &HeroCtrl::canRagdoll)
      .field("startRagTime", &HeroCtrl::startRagTime)
      .field("endRagForce", &HeroCtrl::endRagForce)
      .field("startRagdoll", &HeroCtrl::startRagdoll)
      .field("endRagdoll", &HeroCtrl::endRagdoll)
      .field("useIdleFeetPlacement", &HeroCtrl::useIdleFeetPlacement)
      .field("rootBone", &HeroCtrl::rootBone)
      .field("isflystart", &HeroCtrl::isflystart)
      .field("isflyend", &HeroCtrl::isflyend)
      .field("tooggle", &HeroCtrl::tooggle)
      .field("isstart", &HeroCtrl::isstart)
      .field("count", &HeroCtrl::count)
      .field("isflying", &HeroCtrl::isflying)
      .field("isflingover", &HeroCtrl::isflingover)
      .field("counter", &HeroCtrl::counter)
      .method("FlyStart", &HeroCtrl::FlyStart)
      .method("flyend", &HeroCtrl::flyend);
}

// Fills the pointers the other methods rely on. Animator, body and capsule may each be absent, so
// later code tests them before use.
void HeroCtrl::awake() {
  eng::GameObject& go = gameObject();
  a = go.get<eng::Animator>();
  col = go.get<eng::CapsuleCollider>();
  hero = &transform();
  rb = go.get<eng::Rigidbody>();
  if (a) a->speed = animSpeed;
  if (!rootBone) eng::log("Root Bone not assigned! -  Please assign your character's root bone to the Root Bone field");
  // A controller with a single layer has no index 1, hence the count test. Layer 1 is also the one
  // whose IK pass places the feet.
  if (a && a->layerCount() > 1) a->setLayerWeight(1, 1);
  if (rb) {
    rb->setMass(3);
    // Contacts must not tip the robot over; its heading comes from Turn and from the animator's
    // root rotation.
    rb->setFreezeRotation(true);
  }
  // Layer 9 holds the climbable pieces, so bodies on layer 8 pass through them. The setting
  // belongs to the world's physics, not to this robot alone.
  eng::Physics::of(world()).ignoreLayerCollision(8, 9, true);
  // Replaces whatever cacheDist held with the check distance configured at this moment; liftVector
  // below is overwritten in the same way.
  cacheDist = climbCheckDistance;
  cam = world().findWithTag("MainCamera");

  // Emptied first so that a repeated setup does not list the bones twice.
  bones.clear();
  std::vector<eng::Collider*> own;
  std::vector<eng::Transform*> todo{&transform()};
  // Walks the whole hierarchy depth first with its own stack, starting at the robot itself, so
  // bones lists each parent before its descendants.
  while (!todo.empty()) {
    eng::Transform* t = todo.back();
    todo.pop_back();
    bones.emplace_back(t);
    eng::GameObject& node = t->gameObject();
    // Limb bodies become kinematic, so they follow the skeleton instead of being simulated. The
    // robot's main body is met in the same walk and has to be excluded.
    if (auto* body = node.get<eng::Rigidbody>(); body && body != rb.get()) body->setIsKinematic(true);
    for (eng::Collider* c : node.getAll<eng::Collider>()) {
      own.push_back(c);
      // Only the capsule stays solid. Without a capsule the comparison never matches, and every
      // collider of the robot becomes a trigger.
      if (c != static_cast<eng::Collider*>(col.get())) c->setIsTrigger(true);
    }
    // Pushed in reverse because the stack pops the last one first: for children A and B, B is
    // pushed before A, so A and all below it are visited before B.
    for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) todo.push_back(*it);
  }
  // The robot's own colliders overlap one another by build (limbs inside the capsule, joints
  // touching): they never make contacts or trigger events among themselves.
  eng::Physics& physics = eng::Physics::of(world());
  physics.ignoreCollisions(own, own);
  liftVector = {0, 2, 0};
  // Comes last, so the sequence starts with the components, camera and bones already cached.
  startSequence(NextWeapon());
}

// Takes one snapshot of the input per fixed step, so everything run in that step sees the same
// values. The key-down flags are overwritten by the next call.
void HeroCtrl::ReadInput() {
  eng::Input& in = world().input();
  using eng::Key;
  doLShift = in.getKey(Key::LeftShift);
  // Holding Left Shift zeroes the horizontal look, which stops Turn and lets the MouseX parameter
  // settle to 0.
  mX = doLShift ? 0.f : in.getAxis("Mouse X");
  h = in.getAxis("Horizontal");
  v = in.getAxis("Vertical");
  doJumpDown = in.getButtonDown("Jump");
  doAtk1Down = in.getButtonDown("Fire");
  doFwd = in.getKeyDown(Key::W);
  doBack = in.getKeyDown(Key::S);
  doLeft = in.getKeyDown(Key::A);
  doRight = in.getKeyDown(Key::D);
  doNextWeapon = in.getKeyDown(Key::Q);
  doClimb = in.getKeyDown(Key::E);
  // True for the press only, while doLShift reads the same key for as long as it is held.
  doSprint = in.getKeyDown(Key::LeftShift);
  doSneak = in.getKeyDown(Key::V);
  doDance1 = in.getKeyDown(Key::H);
  doDance2 = in.getKeyDown(Key::J);
  doDance3 = in.getKeyDown(Key::K);
  doPullLever = in.getKeyDown(Key::L);
  doPushButton = in.getKeyDown(Key::P);
  doThrow = in.getKeyDown(Key::G);
}

// Casts along the robot's own down axis, so the test tilts with it. The length counts from the
// capsule centre: with a centre 1 m up and a groundedDistance of 1.5, ground is found up to 0.5 m
// below the robot's origin.
void HeroCtrl::CheckGrounded() {
  const eng::Transform& t = transform();
  const float centreY = col ? col->center().y : 0.f;
  eng::Vec3 origin = t.position() + t.up() * centreY;
  // Tumbling, the robot's node sits on its hips, which stand 2 m above its feet when upright:
  // cast from the capsule's centre above them, the ray would end short of the floor the
  // skeleton lies on, so it is cast from the hips themselves.
  if (baseState == BaseState::PhysX && rootBone) origin = rootBone->position();
  groundHit = {};
  // The cast turns the signed layer field into a bit mask; -1 becomes all bits set, meaning every
  // layer.
  grounded = eng::Physics::of(world()).raycast(origin, -t.up(), groundHit, groundedDistance, uint32_t(groundLayers));
  // After a miss groundHit is back at its defaults, so no reader can pick up an old contact.
  if (!grounded) groundHit = {};
}

// The order matters: the ground test and the animator parameters use this step's input, and the
// state routine then sees both. Without an animator only the input is read, which is why the
// routines may use it untested.
void HeroCtrl::fixedUpdate() {
  ReadInput();
  if (!a) return;
  CheckGrounded();
  const float dt = world().time().deltaTime;
  a->setFloat(param::AxisY, v, setFloatDampTime, dt);
  // Four times the damping time makes the turn value follow more slowly than the axes: 0.1 s for
  // them is 0.4 s here.
  a->setFloat(param::MouseX, mX, 4 * setFloatDampTime, dt);
  a->setFloat(param::AxisX, h, setFloatDampTime, dt);
  a->setBool(param::Grounded, grounded);
  // Chosen once per step, so a routine that changes baseState does not make this switch run the
  // new state's routine until the next step.
  switch (baseState) {
    case BaseState::Base:
      _Base();
      break;
    case BaseState::Climb:
      _Climb();
      break;
    case BaseState::Swim:
      _Swim();
      break;
    case BaseState::Fly:
      _Fly();
      break;
    case BaseState::Combat:
      _Combat();
      break;
    case BaseState::PhysX:
      _PhysX();
      break;
  }
}

// Applies root motion in the Base and Combat states only; in the others the animator's
// displacement is dropped. moveSpeed scales the distance but not the rotation: a 0.05 m step at
// moveSpeed 2 moves the robot 0.1 m.
void HeroCtrl::onAnimatorMove() {
  if (!a || (baseState != BaseState::Base && baseState != BaseState::Combat)) return;
  eng::Transform& t = transform();
  const eng::Vec3 p = t.position() + a->deltaPosition() * moveSpeed;
  // Multiplied on the right, so the animator's turn is applied in the robot's own frame.
  const eng::Quat q = t.rotation() * a->deltaRotation();
  if (rb) {
    rb->setPosition(p);
    rb->setRotation(q);
  } else {
    t.setPosition(p);
    t.setRotation(q);
  }
}

void HeroCtrl::onAnimatorIK(int layer) {
  if (layer == 1)
    FeetPlacementIK();
  else if (layer == 2)
    AimLookIK();
}

// Runs after animation, for the two states in which onAnimatorMove leaves the rotation alone.
void HeroCtrl::lateUpdate() {
  if (baseState == BaseState::Swim && canSwim)
    DiveRotation(diveRotSpeed);
  else if (baseState == BaseState::Fly && canFly)
    DiveRotation(flyRotSpeed);
}

void HeroCtrl::onTriggerEnter(eng::Collider& other) { RescueAndWaterEnter(other); }
void HeroCtrl::onTriggerExit(eng::Collider& other) { WaterExit(other); }

// ---- helpers shared by the state routines ----

void HeroCtrl::RefreshState() {
  // st is a snapshot of layer 0, not a live view. With no animator it keeps its former value.
  if (a) st = a->currentState(0);
}

void HeroCtrl::SwitchController(const eng::Asset<eng::AnimatorController>& set) {
  // An unassigned set leaves the current controller playing.
  if (a && set) a->setController(set);
}

void HeroCtrl::Turn() {
  // The angle grows with look input and time: mX 2, rotSpeed 100 and a 0.02 s step give 2 * 100 *
  // 0.02 * 0.5 = 2. The axis is the robot's own up, so a tilted robot turns about its tilted axis.
  transform().rotate(eng::Vec3(0, 1, 0), world().time().deltaTime * mX * rotSpeed * 0.5f, eng::Space::Self);
}

void HeroCtrl::KillHorizontalVelocity() {
  if (!rb || rb->isKinematic()) return;
  // The vertical part is kept so that a fall or a jump carries on.
  rb->setVelocity({0, rb->velocity().y, 0});
}

// Allows landing again after 0.4 s, about 20 steps of 0.02 s. The call after that finds CanLand
// set and puts groundTime back to 0, ready for the next time in the air.
void HeroCtrl::GroundedLandingTimer() {
  if (a->getBool(param::CanLand)) {
    groundTime = 0;
  } else {
    groundTime += world().time().deltaTime;
    if (groundTime >= 0.4f) a->setBool(param::CanLand, true);
  }
}

// Holds CanLand false for the first 0.2 s, then sets it, and stops counting once past 0.3 s. The
// clock is shared with GroundedLandingTimer: 0.1 s counted here leaves about 0.3 s to count there.
void HeroCtrl::AirborneLandingTimer() {
  if (groundTime <= 0.3f) {
    groundTime += world().time().deltaTime;
    a->setBool(param::CanLand, groundTime >= 0.2f);
  }
}

// Lowers a request only once the animator has entered the state it asked for. Clearing it sooner
// could lose the move, and leaving it set could start the move again. Relies on a fresh st.
void HeroCtrl::ClearMoveRequests() {
  if (st.isTag(tag::Jump) || st.isTag(tag::LedgeJump)) a->setBool(param::Jump, false);
  // The tag does not tell the direction, so all four requests are cleared.
  if (st.isTag(tag::Evade)) {
    a->setBool(param::Evade_F, false);
    a->setBool(param::Evade_B, false);
    a->setBool(param::Evade_L, false);
    a->setBool(param::Evade_R, false);
  }
  // Wall-run requests also wait for the ground, so they stay set for as long as the robot is off
  // it.
  if (st.isTag(tag::WallRun) && grounded) {
    a->setBool(param::WallRunL, false);
    a->setBool(param::WallRunR, false);
    a->setBool(param::WallRunUp, false);
  }
}

}  // namespace game
