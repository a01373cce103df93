#include "engine/physics/body_pool.h"

#include <new>

namespace eng {
namespace detail {

BodyPool::~BodyPool() = default;

BodyPool& bodyPool() {
  // Never destroyed: bodies freed while the process exits still go back to it.
  static BodyPool* pool = new BodyPool;
  return *pool;
}

btRigidBody* BodyPool::make(const btRigidBody::btRigidBodyConstructionInfo& info) {
  if (!free_) {
    auto block = std::make_unique<Cell[]>(kPerBlock);
    for (size_t i = kPerBlock; i-- > 0;) {
      next(&block[i]) = free_;
      free_ = &block[i];
    }
    blocks_.push_back(std::move(block));
  }
  Cell* cell = free_;
  free_ = next(cell);
  return new (cell->bytes) btRigidBody(info);
}

void BodyPool::free(btRigidBody* b) {
  b->~btRigidBody();
  auto* cell = reinterpret_cast<Cell*>(b);
  next(cell) = free_;
  free_ = cell;
}

}  // namespace detail
}  // namespace eng
