// Climbing routines of HeroCtrl (state Climb): the climb check that finds a climbable object by
// name on the climb layers, the per-step climb routine with its inner state machine (moving to
// a grab point, climbing a wall, hanging and shimmying on a ledge, turning a corner, pulling up)
// and the exit back to the ground. The body is kinematic while climbing; the routines move the
// robot's node directly toward points taken from the climbed object's frame.
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "hero/climbable_names.h"
#include "hero/hero_animator_names.h"
#include "hero/hero_ctrl.h"

namespace game {

using namespace robot_anim;

namespace {

float clamp01(float t) { return t < 0 ? 0.f : (t > 1 ? 1.f : t); }

// The fraction is clamped, so a long time step or a high speed lands on the target instead of
// overshooting it.
eng::Vec3 lerpTo(eng::Vec3 from, eng::Vec3 to, float t) { return from + (to - from) * clamp01(t); }

// Compares the printed values: 0.204 and 0.2 both give "0.20" and match, while 0.206 gives "0.21"
// and does not. MatchP uses this as its dead band.
bool sameToTwoDecimals(float a, float b) {
  char x[32], y[32];
  std::snprintf(x, sizeof x, "%.2f", double(a));
  std::snprintf(y, sizeof y, "%.2f", double(b));
  return std::string(x) == y;
}

}  // namespace

// Sweeps for a climbable object and, on a hit, sets up everything the climb routines need: curT,
// nextPoint, the facing, the inner state and the start-clip flags. It needs both the climb input
// and a clear forward or back input; between -0.2 and 0.2 nothing is cast.
void HeroCtrl::CheckClimb() {
  if (!canClimb || !doClimb) return;
  bool upward;
  if (v > 0.2f)
    upward = true;
  else if (v < -0.2f)
    upward = false;
  else
    return;
  // Overwrites the public distance each time, which is why the designer's value is read from
  // cacheDist. In the air in state Base the reach is only 0.4 m.
  climbCheckDistance = (grounded || baseState != BaseState::Base) ? cacheDist : 0.4f;

  eng::Transform& t = transform();
  // The capsule lies horizontally at hanging height, from 1 m in front of the robot to 1 m behind
  // it, and is swept along the robot's up axis or against it.
  const eng::Vec3 p = t.position() + t.up() * heightOffsetToEdge;
  eng::RaycastHit hit;
  if (!eng::Physics::of(world()).capsuleCast(p + t.forward(), p - t.forward(), climbCheckRadius,
                                             upward ? t.up() : -t.up(), hit, climbCheckDistance, uint32_t(climbLayers)))
    return;
  eng::Transform* obj = hit.collider ? &hit.collider->transform() : hit.transform;
  if (!obj) return;
  // Comparing the right axes accepts only objects turned roughly the same way as the robot; one at
  // a right angle is ignored.
  if (eng::angle(t.right(), obj->right()) >= 60.f) return;
  // Keeps a pull-up just requested by EdgeClimb, which runs this check in the same step, from
  // being replaced by a grab of another ledge.
  if (upward && isTop) return;

  // Hitting the object already held keeps the old grab point, so the target does not shift while
  // the robot is attached to it.
  if (obj != curT.get()) {
    curT = obj;
    nextPoint = hit.point;
  }
  const eng::Vec3 e = curT->eulerAngles();
  // Going up, the robot takes over the object's pitch as well as its yaw; going down it stays
  // upright and only turns. Roll is dropped in both cases.
  if (upward) {
    t.setRotation(eng::euler(e.x, e.y, 0));
  } else {
    t.setRotation(eng::euler(0, e.y, 0));
    isTop = false;
    if (a) a->setBool(param::Top, false);
  }
  if (a) a->setInt(param::RandomM, world().random().range(0, 3));

  const std::string& name = obj->gameObject().name;
  bool known = true;
  if (name == climbable::Ledge) {
    climbState = ClimbState::Climb;
  } else if (name == climbable::LedgeOverhang) {
    isOverhang = true;
    climbState = ClimbState::Climb;
  } else if (name == climbable::LedgeTop) {
    isTop = true;
    climbState = ClimbState::Climb;
  } else if (name == climbable::LedgeTopOverhang) {
    isTop = true;
    isOverhang = true;
    climbState = ClimbState::Climb;
  } else if (name == climbable::Wall) {
    // A wall can only be started upward. From the ground the robot climbs it at once; from the air
    // it first travels to the grab point through ClimbTo.
    if (upward) {
      isTop = true;
      climbState = grounded ? ClimbState::Wall : ClimbState::Area;
    } else {
      climbState = ClimbState::None;
      known = false;
    }
  } else if (name == climbable::Area) {
    climbState = ClimbState::Area;
  } else {
    climbState = ClimbState::None;
    known = false;
  }
  // A kinematic body ignores gravity and forces, so the node can be moved directly. PullUp or
  // ExitClimb turns this off again.
  if (known && rb) rb->setIsKinematic(true);
  isClimb = true;
  climbUp = upward;
  climbLong = hit.distance > 1.f;
}

// Runs one step of the inner state machine. A state chosen by a handler is acted on in the next
// step, and st is refreshed first because the handlers read its tags and clip time.
void HeroCtrl::_Climb() {
  RefreshState();
  switch (climbState) {
    case ClimbState::Climb:
    case ClimbState::Area:
      ClimbTo();
      reset = false;
      break;
    case ClimbState::Top:
      isTop = false;
      PullUp();
      reset = false;
      break;
    case ClimbState::Corner:
      CornerLerp(climbSpeed);
      reset = false;
      break;
    case ClimbState::Wall:
      WallClimb();
      reset = false;
      break;
    case ClimbState::Edge:
      EdgeClimb();
      reset = false;
      break;
    case ClimbState::None:
      // The flag makes the exit run once per release; each other state clears it again. The check
      // that follows may grab something new in the same step.
      if (!reset) ExitClimb();
      CheckClimb();
      break;
  }
  if (doJumpDown) {
    // Jump always lets go, but a jump is passed on to the ground routine only if forward or back
    // is held; otherwise the robot just drops.
    jumpOffNext = v != 0;
    climbState = ClimbState::None;
  }
  if (!a || a->isInTransition(0)) return;
  if (st.isTag(tag::Jump)) a->setBool(param::Jump, false);
  // Once the overhang clip plays, the request and its flag are both cleared, or EdgeClimb would
  // set the parameter again.
  if (st.isTag(tag::Oh)) {
    a->setBool(param::Overhang, false);
    isOverhang = false;
  }
}

void HeroCtrl::ClimbTo() {
  // isClimb lets the start clip be requested once per grab, in the long or short form that
  // CheckClimb measured.
  if (isClimb) {
    const Name start = climbUp ? (climbLong ? param::Climb : param::ClimbShort)
                               : (climbLong ? param::ClimbDown : param::ClimbDownShort);
    a->setBool(start, true);
    isClimb = false;
  }
  if (grounded && v < 0) climbState = ClimbState::None;
  // The robot stays where it is while the state tagged Pre plays.
  if (st.isTag(tag::Pre)) return;
  eng::Transform& t = transform();
  // Steps back from the grab point to where the robot's origin belongs: 2.12 m below it and 0.2 m
  // in front of the surface with the default offsets.
  const eng::Vec3 target = nextPoint - t.up() * heightOffsetToEdge - t.forward() * climbOffsetToWall;
  const float dt = world().time().deltaTime;
  // Covers a fraction of the remaining distance, so the motion eases out. At a 0.02 s step the
  // fraction is 0.02 * 0.7 * 11 = 0.154, and 1 m shrinks below the 0.1 m limit in 14 steps.
  t.setPosition(lerpTo(t.position(), target, dt * climbSpeed * 11));
  if (glm::length(t.position() - target) > 0.1f) return;
  a->setBool(param::Climb, false);
  a->setBool(param::ClimbShort, false);
  a->setBool(param::ClimbDown, false);
  a->setBool(param::ClimbDownShort, false);
  if (isOverhang) a->setBool(param::Overhang, true);
  // Both branches yield a temporary string, whose life the const reference extends to the end of
  // the method.
  const std::string& name = curT ? curT->gameObject().name : std::string();
  climbState = (name == climbable::Area || name == climbable::Wall) ? ClimbState::Wall : ClimbState::Edge;
}

void HeroCtrl::WallClimb() {
  if (grounded && v < 0) climbState = ClimbState::None;
  if (!curT) return;
  eng::Transform& t = transform();
  const eng::Vec3 local = curT->inverseTransformPoint(t.position());
  a->setBool(param::WallClimb, true);
  // Below 2.12 * 1.1 = 2.332 from the object's origin height, the robot is near enough to the edge
  // to hang, and EdgeClimb corrects the rest.
  if (std::fabs(local.y) < heightOffsetToEdge * 1.1f) {
    a->setBool(param::WallClimb, false);
    climbState = ClimbState::Edge;
    return;
  }
  MatchP(std::fabs(local.z), climbOffsetToWall, {0, 0, 1}, {0, 0, -1});
  if (v == 0) return;
  eng::Vec3 target;
  if (v > 0) {
    // The target is rebuilt 1 m away each step, so the speed is steady: climbSpeed * 1.3, or 0.91
    // m/s by default.
    target = t.transformPoint({0, 1, 0});
  } else {
    target = t.transformPoint({0, -1, 0});
    // Climbing down ends when the wall is no longer within reach in front of the robot's origin,
    // or when the ground is met.
    if (!eng::Physics::of(world()).raycast(t.position(), t.forward(), climbOffsetToWall, uint32_t(climbLayers)) ||
        grounded)
      climbState = ClimbState::None;
  }
  t.setPosition(lerpTo(t.position(), target, world().time().deltaTime * climbSpeed * 1.3f));
}

void HeroCtrl::EdgeClimb() {
  if (!curT) return;
  eng::Transform& t = transform();
  const eng::Vec3 local = curT->inverseTransformPoint(t.position());
  MatchP(std::fabs(local.z), climbOffsetToWall, {0, 0, 1}, {0, 0, -1});
  MatchP(std::fabs(local.y), heightOffsetToEdge, {0, 1, 0}, {0, -1, 0});
  if (isOverhang) a->setBool(param::Overhang, true);
  const float dt = world().time().deltaTime;
  if (!st.isTag(tag::Oh) && !a->isInTransition(0)) {
    if (h != 0) {
      // Undoes the hanging offsets to get back to the hands' place on the ledge, where the
      // sideways corner casts start.
      const eng::Vec3 o = t.position() + t.forward() * climbOffsetToWall + t.up() * heightOffsetToEdge;
      // The whole part of normalizedTime counts loops; the fraction is the place within the
      // current one. Each half of the clip has its own speed, mirrored for left and right.
      const float phase = st.normalizedTime - std::floor(st.normalizedTime);
      eng::RaycastHit hit;
      if (h > 0) {
        if (eng::Physics::of(world()).sphereCast(o, 0.2f, t.right(), hit, 0.4f, uint32_t(climbLayers))) {
          nextPoint = hit.point;
          // From here on curT is the object round the corner, so this step's sideways move already
          // follows its right axis.
          if (eng::Transform* obj = hit.collider ? &hit.collider->transform() : hit.transform) curT = obj;
          a->setBool(param::CornerR, true);
          cornerReach = 0.4f;
          climbState = ClimbState::Corner;
        }
        const float s = phase < 0.5f ? 0.9f : 0.3f;
        t.setPosition(t.position() + curT->right() * (dt * s));
      } else {
        if (eng::Physics::of(world()).sphereCast(o, 0.2f, -t.right(), hit, 0.4f, uint32_t(climbLayers))) {
          nextPoint = hit.point;
          if (eng::Transform* obj = hit.collider ? &hit.collider->transform() : hit.transform) curT = obj;
          a->setBool(param::CornerL, true);
          cornerReach = -0.4f;
          climbState = ClimbState::Corner;
        }
        const float s = phase < 0.5f ? 0.3f : 0.9f;
        t.setPosition(t.position() - curT->right() * (dt * s));
      }
    }
    if (isTop && doClimb) {
      a->setBool(param::Top, true);
      climbState = ClimbState::Top;
    }
  }
  // Near an end the hang parameter is set at 0.44, and at 0.5 the robot lets go. The value was
  // taken before this step's sideways move.
  if (local.x >= 0.44f) {
    a->setBool(param::HangR, true);
    if (local.x >= 0.5f) climbState = ClimbState::None;
  } else if (local.x <= -0.44f) {
    a->setBool(param::HangL, true);
    if (local.x <= -0.5f) climbState = ClimbState::None;
  } else {
    a->setBool(param::HangL, false);
    a->setBool(param::HangR, false);
    if (!a->isInTransition(0)) CheckClimb();
  }
}

// Nudges the robot along its own axes until dist matches. Too far moves along positive, too near
// along negative. With the defaults an error above 0.1 is corrected at 0.7 * 4 = 2.8 m/s, a
// smaller one at 0.7 / 1.333 = 0.525 m/s.
void HeroCtrl::MatchP(float dist, float desiredDist, eng::Vec3 positive, eng::Vec3 negative) {
  if (sameToTwoDecimals(dist, desiredDist)) return;
  float speed = climbSpeed * world().time().deltaTime;
  const float slow = smoothDistanceSpeed / 1.5f;
  if (dist > desiredDist) {
    speed = dist > desiredDist + 0.1f ? speed * (2 * smoothDistanceSpeed) : speed / slow;
    transform().translate(positive * speed, eng::Space::Self);
  } else if (dist < desiredDist) {
    speed = dist < desiredDist - 0.1f ? speed * (2 * smoothDistanceSpeed) : speed / slow;
    transform().translate(negative * speed, eng::Space::Self);
  }
}

void HeroCtrl::CornerLerp(float speed) {
  if (!curT) return;
  eng::Transform& t = transform();
  // Built from the robot's current axes, so the target swings round as the robot turns. The sign
  // of cornerReach picks the side.
  const eng::Vec3 target =
      nextPoint + t.right() * cornerReach - t.forward() * climbOffsetToWall - t.up() * heightOffsetToEdge;
  const float ang = eng::angle(t.right(), curT->right());
  a->setBool(param::HangL, false);
  a->setBool(param::HangR, false);
  // The last 15 degrees use a larger fraction, as easing alone would slow down long before the
  // 0.01 degree limit that ends the turn.
  const float k = ang <= 15.f ? 15.f : 4.f;
  const float f = k * speed * world().time().deltaTime;
  t.setPosition(lerpTo(t.position(), target, f));
  t.setRotation(eng::nlerp(t.rotation(), curT->rotation(), clamp01(f)));
  if (ang <= 0.01f) {
    const eng::Vec3 local = curT->inverseTransformPoint(t.position());
    MatchP(std::fabs(local.z), climbOffsetToWall, {0, 0, 1}, {0, 0, -1});
    a->setBool(param::CornerL, false);
    a->setBool(param::CornerR, false);
    climbState = ClimbState::Edge;
  }
}

// Follows the clip tagged Top: up to 0.4 the robot rises, up to 0.6 it moves forward, then physics
// takes over with sideways speed removed, and past 1 the climb ends.
void HeroCtrl::PullUp() {
  if (!st.isTag(tag::Top) || a->isInTransition(0)) return;
  const float nt = st.normalizedTime;
  if (nt > 1) {
    climbState = ClimbState::None;
    return;
  }
  const float dt = world().time().deltaTime;
  eng::Transform& t = transform();
  if (nt <= 0.4f) {
    t.translate({0, dt * climbSpeed * 8, 0}, eng::Space::Self);
    return;
  }
  if (nt <= 0.6f) {
    t.translate({0, 0, dt * climbSpeed * 2.5f}, eng::Space::Self);
  } else if (rb && rb->isKinematic()) {
    rb->setIsKinematic(false);
  }
  if (rb && !rb->isKinematic()) rb->setVelocity({0, rb->velocity().y, 0});
}

void HeroCtrl::ExitClimb() {
  if (!animCtrl.climb) return;
  if (rb && rb->isKinematic()) {
    // While held the body was moved by hand; the speed the physics read from those moves
    // (10 m/s up in the first steps of a grab) must not launch the robot when it lets go.
    rb->setIsKinematic(false);
    rb->setVelocity(eng::Vec3(0));
  }
  isTop = false;
  isOverhang = false;
  // Must come before curT is cleared: it keeps the object's yaw and stands the robot upright.
  if (curT) transform().setRotation(eng::euler(0, curT->eulerAngles().y, 0));
  climbState = ClimbState::None;
  // With no held object, the next check treats any hit as new and takes a fresh grab point.
  curT = nullptr;
  SwitchController(animCtrl.baseC);
  baseState = BaseState::Base;
  reset = true;
}

}  // namespace game
