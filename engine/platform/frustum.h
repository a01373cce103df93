// The clip volume of a view-projection as six planes, for telling whether a sphere can be
// seen by a camera or fall in a shadow map's box.
#pragma once

#include "engine/core/math.h"

namespace eng {

/// The six planes of a view-projection's clip volume (normals inward, unit length).
class Frustum {
 public:
  explicit Frustum(const Mat4& viewProj);
  /// True when the sphere at `centre` of `radius` (world units) is not wholly outside a plane.
  bool touches(Vec3 centre, float radius) const;

 private:
  Vec4 planes_[6];
};

}  // namespace eng
