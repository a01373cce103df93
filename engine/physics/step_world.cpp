#include "engine/physics/step_world.h"

#include <algorithm>
#include <bit>

#include "engine/physics/physics_internal.h"

namespace eng {
namespace detail {

void StepWorld::predictUnconstraintMotion(btScalar timeStep) {
  step_ = timeStep;
  // As the base class: damping (btRigidBody::applyDamping without its "additional damping",
  // which our bodies never switch on), then the unconstrained pose, for every body that
  // moves by itself, asleep or not.
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject()) continue;
    if (body->isActive()) applyDrag(*body, timeStep);
    body->setLinearVelocity(body->getLinearVelocity() * linear_.of(body->getLinearDamping(), timeStep));
    body->setAngularVelocity(body->getAngularVelocity() * angular_.of(body->getAngularDamping(), timeStep));
    // The unconstrained pose bounds the body's sweep through the broadphase; a shapeless body
    // has no bounds there (see updateAabbs) and takes its pose from integrateTransforms.
    if (shapeless(*body)) continue;
    btTransform& next = body->getInterpolationWorldTransform();
    if (body->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE &&
        body->getCcdSquareMotionThreshold() == 0) {
      // A ball's bounds do not turn with it, and nothing else reads this pose (a swept body
      // predicts its own): only where it will be is worked out, as Bullet would.
      next.setBasis(body->getWorldTransform().getBasis());
      next.setOrigin(body->getWorldTransform().getOrigin() + body->getLinearVelocity() * timeStep);
      continue;
    }
    body->predictIntegratedTransform(timeStep, next);
  }
}

void applyStoredDrag(btRigidBody& b, float dt) {
  float drag = std::bit_cast<float>(b.getUserIndex2() & ~kFrozenBit);
  float angularDrag = std::bit_cast<float>(b.getUserIndex3());
  bool frozen = (b.getUserIndex2() & kFrozenBit) != 0;
  btVector3 v = b.getLinearVelocity();
  btVector3 w = b.getAngularVelocity();
  if (drag > 0) v *= std::max(0.f, 1.f - drag * dt);
  if (angularDrag > 0) w *= std::max(0.f, 1.f - angularDrag * dt);
  if (frozen) {
    v *= b.getLinearFactor();
    w *= b.getAngularFactor();
  }
  b.setLinearVelocity(v);
  b.setAngularVelocity(w);
}

void StepWorld::updateAabbs() {
  // As the base class, less the shapeless bodies (they make no pairs, see OverlapFilter, so
  // their bounds would be moved through the tree every step for nothing) and the triggers
  // riding on bodies (Physics::syncPoses has just set their bounds for this step).
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* o = m_collisionObjects[i];
    if (!(m_forceUpdateAllAabbs || o->isActive())) continue;
    if (shapeless(*o)) continue;
    const int flags = o->getUserIndex();
    if (flags >= 0 && (flags & flag::HasBody) && o->getInternalType() == btCollisionObject::CO_COLLISION_OBJECT)
      continue;
    if (btRigidBody* b = btRigidBody::upcast(o); b && !b->isStaticOrKinematicObject() && o->getBroadphaseHandle())
      updateLeadingAabb(*b);
    else
      placeAabb(*o);
  }
}

namespace {
// The broadphase keeps its moving proxies on the list of the stage they were last moved in,
// and settles those left untouched for a whole round into its tree of still objects; a proxy
// put back on the current stage's list stays among the moving.
void restage(btDbvtBroadphase& bp, btDbvtProxy& p) {
  btDbvtProxy*& from = bp.m_stageRoots[p.stage];
  if (p.links[0])
    p.links[0]->links[1] = p.links[1];
  else
    from = p.links[1];
  if (p.links[1]) p.links[1]->links[0] = p.links[0];
  btDbvtProxy*& to = bp.m_stageRoots[bp.m_stageCurrent];
  p.links[0] = nullptr;
  p.links[1] = to;
  if (to) to->links[0] = &p;
  to = &p;
  p.stage = bp.m_stageCurrent;
}

// Steps of motion a moving body's broadphase box reaches ahead of it: its leaf is moved in
// the tree (and met against the others) about once per this many steps plus one, not every
// step, at the price of pairs for what lies just ahead.
constexpr btScalar kLeadSteps = 2;
// A body that moves less than this in a step (metres) keeps Bullet's own box: only the fast
// ones (jets, missiles, shells) gain from a box that reaches ahead.
constexpr btScalar kFastMove = 0.5f;
// Room on every side, as a share of the reach ahead, for a body that turns or drifts.
constexpr btScalar kSideSlack = 0.15f;
}  // namespace

void StepWorld::updateLeadingAabb(btRigidBody& body) {
  btVector3 lo, hi;
  const btCollisionShape* shape = body.getCollisionShape();
  shape->getAabb(body.getWorldTransform(), lo, hi);
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  if (getDispatchInfo().m_useContinuous) {
    btVector3 lo2, hi2;
    shape->getAabb(body.getInterpolationWorldTransform(), lo2, hi2);
    lo.setMin(lo2);
    hi.setMax(hi2);
  }
  lo -= threshold;
  hi += threshold;
  auto* proxy = static_cast<btDbvtProxy*>(body.getBroadphaseHandle());
  auto& bp = *static_cast<btDbvtBroadphase*>(m_broadphasePairCache);
  // Runaway bounds, and proxies settled among the still objects, take Bullet's own path.
  if (!((hi - lo).length2() < btScalar(1e12)) || proxy->stage == btDbvtBroadphase::STAGECOUNT) {
    placeAabb(body);
    return;
  }
  if (!proxy->leaf->volume.Contain(btDbvtVolume::FromMM(lo, hi))) {
    const btVector3 move = body.getLinearVelocity() * step_;
    if (move.length2() < kFastMove * kFastMove) {
      setProxyAabb(*proxy, lo, hi);  // what updateSingleAabb would do with them
      return;
    }
    const btVector3 lead = move * kLeadSteps;
    btVector3 back = lead, ahead = lead;
    back.setMin(btVector3(0, 0, 0));
    ahead.setMax(btVector3(0, 0, 0));
    const btScalar side = kSideSlack * lead.length();
    const btVector3 slack(side, side, side);
    setProxyAabb(*proxy, lo + back - slack, hi + ahead + slack, true);
  } else {
    restage(bp, *proxy);
  }
  // The proxy's own box is the exact one (the leaf holds the reach ahead).
  proxy->m_aabbMin = lo;
  proxy->m_aabbMax = hi;
}

void StepWorld::placeAabb(btCollisionObject& o) {
  // As btCollisionWorld::updateSingleAabb.
  btVector3 lo, hi;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  lo -= threshold;
  hi += threshold;
  if (getDispatchInfo().m_useContinuous && o.getInternalType() == btCollisionObject::CO_RIGID_BODY &&
      !o.isStaticOrKinematicObject()) {
    btVector3 lo2, hi2;
    o.getCollisionShape()->getAabb(o.getInterpolationWorldTransform(), lo2, hi2);
    lo2 -= threshold;
    hi2 += threshold;
    lo.setMin(lo2);
    hi.setMax(hi2);
  }
  if (o.getBroadphaseHandle() && (o.isStaticObject() || (hi - lo).length2() < btScalar(1e12)))
    setProxyAabb(*o.getBroadphaseHandle(), lo, hi);
  else
    updateSingleAabb(&o);  // runaway bounds: Bullet switches the object off and says so
}

void StepWorld::setProxyAabb(btBroadphaseProxy& handle, const btVector3& lo, const btVector3& hi, bool force) {
  auto& bp = *static_cast<btDbvtBroadphase*>(m_broadphasePairCache);
  auto& proxy = static_cast<btDbvtProxy&>(handle);
  if (bp.m_deferedcollide) {
    force ? bp.setAabbForceUpdate(&proxy, lo, hi, m_dispatcher1) : bp.setAabb(&proxy, lo, hi, m_dispatcher1);
    return;
  }
  // The broadphase moves the leaf, and meets it against both trees right away when it did
  // (a leaf coming out of the tree of still objects, or a move it counted as done); that
  // search is left to meetLeaf.
  const bool wasStill = proxy.stage == btDbvtBroadphase::STAGECOUNT;
  const unsigned done = bp.m_updates_done;
  bp.m_deferedcollide = true;
  force ? bp.setAabbForceUpdate(&proxy, lo, hi, m_dispatcher1) : bp.setAabb(&proxy, lo, hi, m_dispatcher1);
  bp.m_deferedcollide = false;
  if (!wasStill && bp.m_updates_done == done) return;
  meetLeaf(bp, bp.m_sets[1].m_root, proxy.leaf);
  meetLeaf(bp, bp.m_sets[0].m_root, proxy.leaf);
}

void StepWorld::meetLeaf(btDbvtBroadphase& bp, const btDbvtNode* root, const btDbvtNode* leaf) {
  // btDbvt::collideTTpersistentStack(root, leaf) with a btDbvtTreeCollider, less its generic
  // parts: the second node is always this leaf, so a node pair is a node, and the leaf met
  // by itself makes nothing. Children go on the stack first then second, as there.
  if (!root) return;
  btOverlappingPairCache& cache = *bp.m_paircache;
  auto* mine = static_cast<btBroadphaseProxy*>(leaf->data);
  stack_.resize(0);
  stack_.push_back(root);
  while (stack_.size()) {
    const btDbvtNode* n = stack_[stack_.size() - 1];
    stack_.pop_back();
    if (n == leaf || !Intersect(n->volume, leaf->volume)) continue;
    if (n->isinternal()) {
      stack_.push_back(n->childs[0]);
      stack_.push_back(n->childs[1]);
      continue;
    }
    auto* other = static_cast<btBroadphaseProxy*>(n->data);
    // Groups that cannot meet are turned away by the cache's filter: not asked.
    if ((other->m_collisionFilterGroup & mine->m_collisionFilterMask) &&
        (mine->m_collisionFilterGroup & other->m_collisionFilterMask))
      cache.addOverlappingPair(other, mine);
    ++bp.m_newpairs;
  }
}

void StepWorld::createPredictiveContacts(btScalar timeStep) {
  bool swept = false;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    body->setHitFraction(1.f);
    swept |= body->getCcdSquareMotionThreshold() != 0;
  }
  if (swept && getDispatchInfo().m_useContinuous)
    btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
  else
    releasePredictiveContacts();
}

}  // namespace detail
}  // namespace eng
