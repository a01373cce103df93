// The broadphase's admission test for new pairs.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace eng {
namespace detail {

/// Admits a pair to the broadphase pair cache when the groups of both sides allow it.
struct OverlapFilter : public btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

}  // namespace detail
}  // namespace eng
