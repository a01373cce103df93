// Bullet's dynamics world with our cheaper per-step passes (see StepWorld).
#pragma once

#include <btBulletDynamicsCommon.h>

namespace eng {
namespace detail {

/// Bullet's dynamics world with two per-step passes done more cheaply and with the very same
/// results: the damping factors are raised to the step's power once per distinct damping value
/// instead of twice per body, and the motion prediction for swept (continuous) contacts is
/// skipped while no body asks for them (the base class predicts every body's motion for it
/// and throws the prediction away). Our own drag is applied in the same pass over the bodies,
/// just before Bullet's damping, which is where it came in before (nothing between the start
/// of the step and this pass reads or writes a dynamic body's velocity).
/// The bounds pass skips what has no bounds to move (shapeless bodies, riders' triggers), and
/// gives a fast body a broadphase box that reaches ahead of it, moved through the tree only
/// when the body leaves it: the same pairs are found (and a few more just ahead), though they
/// may come in another order.
/// Every box is moved through the broadphase's own tree operations, but the search for the
/// pairs of a leaf that moved is our own: the same nodes met in the same order, so the same
/// pairs are made in the same order, without the generic tree-against-tree walk.
class StepWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  /// updateSingleAabb with the cheaper pair search: the object's box (widened by the contact
  /// threshold, and over its predicted pose for a swept dynamic body) given to the broadphase.
  void placeAabb(btCollisionObject& o);

 protected:
  void predictUnconstraintMotion(btScalar timeStep) override;
  void createPredictiveContacts(btScalar timeStep) override;
  void updateAabbs() override;

 private:
  /// A moving body's bounds for this step, as Bullet's own (its box now and at its predicted
  /// pose, widened by the contact threshold); while they stay inside the box its broadphase
  /// leaf was last given, the leaf stays where it is.
  void updateLeadingAabb(btRigidBody& body);
  /// btDbvtBroadphase::setAabb (or setAabbForceUpdate when `force`), its search for the
  /// moved leaf's new pairs done by meetLeaf.
  void setProxyAabb(btBroadphaseProxy& proxy, const btVector3& lo, const btVector3& hi, bool force = false);
  /// Offers the pair cache every leaf of the tree under `root` whose box meets `leaf`'s, in
  /// the order the broadphase's own walk would, and counts them as it does.
  void meetLeaf(btDbvtBroadphase& bp, const btDbvtNode* root, const btDbvtNode* leaf);
  btAlignedObjectArray<const btDbvtNode*> stack_;  ///< meetLeaf's nodes still to visit
  btScalar step_ = 0;  ///< length of the step being taken
  /// (1 - damping)^dt for the last damping value and step seen.
  struct Factor {
    btScalar damping = -1, dt = -1, factor = 1;
    btScalar of(btScalar d, btScalar step) {
      if (d != damping || step != dt) damping = d, dt = step, factor = btPow(btScalar(1) - d, step);
      return factor;
    }
  };
  Factor linear_, angular_;
};

}  // namespace detail
}  // namespace eng
