/*
 * Keeps a pair out of the broadphase cache unless each side's mask accepts the other's group and
 * neither object is shapeless; both clients must be btCollisionObjects.
 */
#include "engine/physics/overlap_filter.h"

#include "engine/physics/physics_internal.h"

namespace eng {
namespace detail {

bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  return (a->m_collisionFilterGroup & b->m_collisionFilterMask) &&
         (b->m_collisionFilterGroup & a->m_collisionFilterMask) &&
         !shapeless(*static_cast<const btCollisionObject*>(a->m_clientObject)) &&
         !shapeless(*static_cast<const btCollisionObject*>(b->m_clientObject));
}

}  // namespace detail
}  // namespace eng
