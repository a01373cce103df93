#include "engine/physics/dispatcher.h"

#include "engine/physics/physics_internal.h"

namespace eng {
namespace detail {

bool Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  int fa = a->getUserIndex(), fb = b->getUserIndex();
  if (fa > 0 && fb > 0) {
    if (!((fa | fb) & flag::HasBody)) return false;
    // Kinematic and static solids never push each other; only triggers care about them.
    if (!((fa | fb) & (flag::Trigger | flag::Dynamic))) return false;
    if (!impl->pairWanted(a, b)) return false;
  }
  return btCollisionDispatcher::needsCollision(a, b);
}

}  // namespace detail
}  // namespace eng
