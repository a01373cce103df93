// Where Bullet's own small allocations come from: a pool of cells by size, so that the two
// records the broadphase keeps per object (proxy and tree node) cost their own size and not
// the general heap's padded block.
#pragma once

namespace eng::detail {

class BulletMemory {
 public:
  /// Routes Bullet's aligned allocations through the pool from now on (once per run; blocks
  /// Bullet made before are still freed the way they were made).
  static void install();
};

}  // namespace eng::detail
