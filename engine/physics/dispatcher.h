// The collision dispatcher of a physics world: Bullet's, with our pair rules in front.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace eng {
namespace detail {

struct PhysicsImpl;

/// A dispatcher that adds our layer matrix and ignored pairs to Bullet's pair test.
class Dispatcher : public btCollisionDispatcher {
 public:
  Dispatcher(btCollisionConfiguration* c, PhysicsImpl* p) : btCollisionDispatcher(c), impl(p) {}
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
  PhysicsImpl* impl;
};

}  // namespace detail
}  // namespace eng
