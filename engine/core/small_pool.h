// Memory for the many small records the engine makes by the thousand (game objects, their
// components, the physics layer's per-body records): cells cut from large blocks and reused by
// size, with no per-allocation header and no rounding beyond 8 bytes. The engine's objects are
// made and freed on the game's one thread only, like the object table.
#pragma once

#include <cstddef>

namespace eng {

class SmallPool {
 public:
  /// Sizes above this go to the general heap.
  static constexpr size_t kLargest = 512;

  /// A cell of at least `bytes`, aligned to 16 when `bytes` is a multiple of 16 (as any type
  /// that needs 16 has) and to 8 otherwise.
  static void* allocate(size_t bytes);
  /// Gives back a cell; `bytes` is the size it was asked for.
  static void release(void* p, size_t bytes) noexcept;
};

}  // namespace eng
