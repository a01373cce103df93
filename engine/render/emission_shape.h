// Where a particle effect's particles are born, in its object's space: at the object's
// origin, anywhere in a box centred on it, or anywhere on a disc across its forward axis
// (rain over a patch of ground, spray across a wake). Held by ParticleSystem and
// ParticleEmitter; a point draws no random numbers, so effects without an area are unchanged.
#pragma once

#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace eng {

/// The kind of emission area.
enum class EmissionShapeKind {
  Point,   ///< the object's origin
  Box,     ///< a box of `size` centred on the origin
  Circle,  ///< a disc of radius `size.x` in the object's x-y plane (across its forward)
};

/// An effect's emission area.
struct EmissionShape {
  EmissionShapeKind kind = EmissionShapeKind::Point;  ///< point, box or circle
  Vec3 size{1};  ///< box: full size along x, y, z in metres (before the object's scale); circle: x is the radius

  /// A birth place in the object's space (origin for a point). Negative sizes count as 0.
  Vec3 sample(Random& random) const;

  static void describe(Describe<EmissionShape>& d);
};

}  // namespace eng
