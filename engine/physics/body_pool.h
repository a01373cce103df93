// Block storage for the Bullet bodies of every physics world.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace eng {
namespace detail {

/// Storage for the Bullet bodies in blocks, so that the bodies the solver walks every step
/// sit next to each other in memory.
class BodyPool {
 public:
  BodyPool() = default;
  BodyPool(const BodyPool&) = delete;
  BodyPool& operator=(const BodyPool&) = delete;
  ~BodyPool();
  btRigidBody* make(const btRigidBody::btRigidBodyConstructionInfo& info);
  void free(btRigidBody* b);

 private:
  static constexpr size_t kPerBlock = 64;
  struct alignas(16) Cell {
    unsigned char bytes[sizeof(btRigidBody)];
  };
  std::vector<std::unique_ptr<Cell[]>> blocks_;
  Cell* free_ = nullptr;  ///< free cells hold the next free one: freeing allocates nothing
  static Cell*& next(Cell* c) { return *reinterpret_cast<Cell**>(c->bytes); }
};

/// The one pool of Bullet bodies, shared by every physics world of the run (the engine's
/// objects are made on the game's one thread).
BodyPool& bodyPool();

struct PooledBody {
  void operator()(btRigidBody* b) const { bodyPool().free(b); }
};

}  // namespace detail
}  // namespace eng
