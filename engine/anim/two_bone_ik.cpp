#include "engine/anim/two_bone_ik.h"

#include <cmath>

#include "engine/core/transform.h"

namespace eng {

namespace {
float angleBetween(Vec3 a, Vec3 b) {  // radians
  const float la = magnitude(a), lb = magnitude(b);
  if (la < 1e-6f || lb < 1e-6f) return 0;
  return std::acos(clamp(dot(a, b) / (la * lb), -1.f, 1.f));
}
Quat axisAngleRad(Vec3 axis, float radians) { return glm::angleAxis(radians, normalized(axis)); }
}  // namespace

void TwoBoneIK::solve(Transform& upper, Transform& middle, Transform& end, Vec3 target, float weight) {
  weight = clamp01(weight);
  if (weight <= 0) return;
  const Vec3 a = upper.position(), b = middle.position(), c = end.position();
  const Vec3 t = lerp(c, target, weight);
  const float lab = distance(a, b), lcb = distance(b, c);
  if (lab < 1e-5f || lcb < 1e-5f) return;
  const float eps = 1e-4f;
  const float lat = clamp(distance(a, t), eps, lab + lcb - eps);

  // Present angles at the upper and middle joints, and the ones the target asks for (law of cosines).
  const float upperNow = angleBetween(c - a, b - a);
  const float middleNow = angleBetween(a - b, c - b);
  const float upperWant = std::acos(clamp((lcb * lcb - lab * lab - lat * lat) / (-2 * lab * lat), -1.f, 1.f));
  const float middleWant = std::acos(clamp((lat * lat - lab * lab - lcb * lcb) / (-2 * lab * lcb), -1.f, 1.f));

  // The bend plane: the limb's own, or (for a straight limb) one through the middle node's forward.
  Vec3 bendAxis = cross(c - a, b - a);
  if (sqrMagnitude(bendAxis) < 1e-10f) bendAxis = cross(c - a, middle.rotation() * Vec3(0, 0, 1));
  if (sqrMagnitude(bendAxis) < 1e-10f) bendAxis = cross(c - a, Vec3(1, 0, 0));
  if (sqrMagnitude(bendAxis) < 1e-10f) return;
  const Quat r0 = axisAngleRad(bendAxis, upperWant - upperNow);
  const Quat r1 = axisAngleRad(bendAxis, middleWant - middleNow);
  Vec3 swingAxis = cross(c - a, t - a);
  const Quat r2 = sqrMagnitude(swingAxis) < 1e-12f ? identity() : axisAngleRad(swingAxis, angleBetween(c - a, t - a));

  const Quat qa = upper.rotation(), qb = middle.rotation();
  upper.setRotation(glm::normalize(r2 * r0 * qa));
  middle.setRotation(glm::normalize(r2 * r0 * r1 * qb));
}

}  // namespace eng
