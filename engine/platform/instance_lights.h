// The lamps that can reach one drawn object. The pixel shader loops over the lamps an object
// carries rather than over every lamp of the view; on a rasteriser that runs on the CPU each
// turn of that loop costs every pixel of the object, reached or not, so an object far from
// the lamps is shaded as if there were none. A lamp's light falls to nothing at its range,
// so leaving out the lamps whose range misses the object's bounding sphere changes no pixel.
#pragma once

#include "engine/core/math.h"

namespace eng {

/// A packed list of lamp indices for one instance.
class InstanceLights {
 public:
  static constexpr int kMax = 8;  ///< lamps a list can hold (3 bits an index)

  /// The lamps among `lamps` (xyz position in metres, w range in metres; at most kMax) whose
  /// light can fall on a sphere at `centre` of `radius` metres: x holds their indices, 3 bits
  /// each from the lowest, in order; y their count. The float holds them exactly (24 bits).
  static Vec2 reaching(const Vec4* lamps, int count, Vec3 centre, float radius);
  /// Every one of the first `count` lamps, for an object with no useful bound (the ground).
  static Vec2 all(int count);
  /// The index at `slot` of a list (as the shader reads it).
  static int index(Vec2 list, int slot);
};

}  // namespace eng
