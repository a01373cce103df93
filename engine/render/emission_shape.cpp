/*
 * Picks random birth points for particles inside the chosen shape and registers the shape's fields
 * for reflection.
 */
#include "engine/render/emission_shape.h"

#include <algorithm>
#include <cmath>

namespace eng {

void EmissionShape::describe(Describe<EmissionShape>& d) {
  describeEnum<EmissionShapeKind>(
      {{EmissionShapeKind::Point, "Point"}, {EmissionShapeKind::Box, "Box"}, {EmissionShapeKind::Circle, "Circle"}});
  d.field("kind", &EmissionShape::kind).field("size", &EmissionShape::size);
}

Vec3 EmissionShape::sample(Random& random) const {
  switch (kind) {
    case EmissionShapeKind::Box: {
      const Vec3 h = glm::max(size, Vec3(0)) * 0.5f;
      // Braces evaluate left to right, so x, y and z take their draws in that order and a seed
      // repeats its points.
      return {random.range(-h.x, h.x), random.range(-h.y, h.y), random.range(-h.z, h.z)};
    }
    case EmissionShapeKind::Circle: {
      // Uniform over the disc: the radius goes with the square root of a uniform draw.
      const float r = std::max(size.x, 0.f) * std::sqrt(random.value());
      const float a = random.range(0.f, 6.2831853f);
      return {r * std::cos(a), r * std::sin(a), 0};
    }
    case EmissionShapeKind::Point:
      break;
  }
  return Vec3(0);
}

}  // namespace eng
