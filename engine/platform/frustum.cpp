/*
 * Derives clip planes from the matrix rows and tests spheres by signed distance to each.
 */
#include "engine/platform/frustum.h"

namespace eng {

Frustum::Frustum(const Mat4& m) {
  auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  Vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (int i = 0; i < 6; ++i) {
    float len = glm::length(Vec3(p[i]));
    // Dividing w too keeps distances in world units; a zero-length normal becomes a plane no
    // sphere fails.
    planes_[i] = len > 0 ? p[i] / len : Vec4(0, 0, 0, 1);
  }
}

bool Frustum::touches(Vec3 c, float radius) const {
  for (const Vec4& p : planes_)
    if (glm::dot(Vec3(p), c) + p.w < -radius) return false;
  return true;
}

}  // namespace eng
