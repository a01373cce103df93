#include "engine/nav/nav_mesh_agent.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_internal.h"

namespace eng {

NavMeshAgent::~NavMeshAgent() {
  if (nav_) nav_->removeAgent(*this);
}

void NavMeshAgent::onEnable() { NavMesh::of(world()).addAgent(*this); }

void NavMeshAgent::onDisable() {
  if (nav_) nav_->removeAgent(*this);
}

void NavMeshAgent::applyTarget(const NearestPoint* known) {
  if (!nav_ || index_ < 0) return;
  auto& m = nav_->impl();
  if (!hasDestination_ || stopped_ || arrived_) {
    float zero[3] = {0, 0, 0};
    m.crowd->requestMoveVelocity(index_, zero);
    return;
  }
  dtPolyRef ref;
  Vec3 at;
  if (known) {
    ref = known->ref, at = known->at;
  } else if (!m.nearest(destination_, {5, 10, 5}, ref, at)) {
    return;
  }
  target_ = at;
  float p[3] = {at.x, at.y, at.z};
  // The same target again (a chaser whose quarry stands still) keeps the path the crowd has
  // or is finding: asking anew would throw it away and plan it again from here.
  const dtCrowdAgent* ag = m.crowd->getAgent(index_);
  const bool pending = ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                       ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                       ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH ||
                       ag->targetState == DT_CROWDAGENT_TARGET_VALID;
  if (pending && !ag->targetReplan && ag->targetRef == ref && ag->targetPos[0] == p[0] &&
      ag->targetPos[1] == p[1] && ag->targetPos[2] == p[2])
    return;
  m.crowd->requestMoveTarget(index_, ref, p);
}

bool NavMeshAgent::setDestination(Vec3 target) {
  // A chaser sets its destination every frame: the mesh point found here is the one the
  // crowd is given, not looked up a second time.
  NearestPoint near;
  const bool built = nav_ && nav_->isBuilt();
  if (built) {
    if (!nav_->impl().nearest(target, {5, 10, 5}, near.ref, near.at)) return false;
    target_ = near.at;
  } else {
    target_ = target;
  }
  destination_ = target;
  hasDestination_ = true;
  // An agent that came within its stopping distance holds there while the destination, sent
  // again, stays that close: a chaser standing off its quarry neither creeps on into it nor
  // stays put once the quarry walks off.
  arrived_ = arrived_ && stoppingDistance > 0 && glm::length(target_ - standingPoint()) <= stoppingDistance;
  applyTarget(built ? &near : nullptr);
  return true;
}

void NavMeshAgent::setIsStopped(bool stopped) {
  if (stopped == stopped_) return;
  stopped_ = stopped;
  applyTarget();
}

Vec3 NavMeshAgent::standingPoint() const {
  if (!nav_ || index_ < 0) return transform().position() - Vec3(0, baseOffset, 0);
  const dtCrowdAgent* ag = nav_->impl().crowd->getAgent(index_);
  return {ag->npos[0], ag->npos[1], ag->npos[2]};
}

float NavMeshAgent::remainingDistance() const {
  if (!hasDestination_) return 0;
  if (!nav_ || index_ < 0) return glm::length(target_ - standingPoint());
  const dtCrowdAgent* ag = nav_->impl().crowd->getAgent(index_);
  Vec3 at = standingPoint();
  float d = 0;
  for (int i = 0; i < ag->ncorners; ++i) {
    Vec3 c(ag->cornerVerts[i * 3], ag->cornerVerts[i * 3 + 1], ag->cornerVerts[i * 3 + 2]);
    d += glm::length(c - at);
    at = c;
  }
  bool reachesEnd = ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
  if (!reachesEnd) d += glm::length(target_ - at);
  return d;
}

Vec3 NavMeshAgent::velocity() const {
  if (!nav_ || index_ < 0) return Vec3(0);
  const dtCrowdAgent* ag = nav_->impl().crowd->getAgent(index_);
  return {ag->vel[0], ag->vel[1], ag->vel[2]};
}

bool NavMeshAgent::warp(Vec3 p) {
  if (!nav_) return false;
  if (index_ >= 0) nav_->impl().crowd->removeAgent(index_);
  index_ = -1;
  transform().setPosition(p);
  nav_->attach(*this);
  return index_ >= 0;
}

void NavMeshAgent::describe(Describe<NavMeshAgent>& d) {
  d.field("speed", &NavMeshAgent::speed)
      .field("angularSpeed", &NavMeshAgent::angularSpeed)
      .field("acceleration", &NavMeshAgent::acceleration)
      .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .field("radius", &NavMeshAgent::radius)
      .field("height", &NavMeshAgent::height)
      .field("baseOffset", &NavMeshAgent::baseOffset)
      .field("updateRotation", &NavMeshAgent::updateRotation)
      .method("Stop", &NavMeshAgent::stop)
      .method("Resume", &NavMeshAgent::resume);
}

ENG_REGISTER(NavMeshAgent);

}  // namespace eng
