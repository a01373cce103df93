/*
 * Rotations, angles, blends and random points are computed here, mostly as thin layers over glm
 * that add guards for zero-length input and rounding. Angle functions build on wrapAngle():
 * signedAngle() recentres its result, and deltaAngle(), lerpAngle() and moveTowardsAngle() follow
 * from that. Rotation builders end in angleAxis() or a matrix of axes, and the Random methods draw
 * from the one generator, so the order of calls decides the values.
 */
#include "engine/core/math.h"

#include <cmath>

namespace eng {

Quat angleAxis(float degrees, Vec3 axis) {
  float len = glm::length(axis);
  if (len < 1e-12f) return identity();
  return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

// The rightmost factor acts first, so the order of the product matters.
Quat euler(Vec3 d) { return angleAxis(d.y, {0, 1, 0}) * angleAxis(d.x, {1, 0, 0}) * angleAxis(d.z, {0, 0, 1}); }

float wrapAngle(float a) {
  float r = std::fmod(a, 360.f);
  // fmod keeps the sign: -30 becomes 330. A tiny negative such as -1e-9 rounds to exactly 360 when
  // added, which the next check turns into 0.
  if (r < 0) r += 360.f;
  if (r >= 360.f) r -= 360.f;
  return r;
}

Vec3 eulerAngles(Quat q) {
  q = glm::normalize(q);
  Vec3 f = q * Vec3(0, 0, 1);
  Vec3 r = q * Vec3(1, 0, 0);
  Vec3 u = q * Vec3(0, 1, 0);
  // For yaw * pitch * roll, the y of the turned forward is -sin(pitch). The clamp keeps rounding
  // from pushing asin out of its domain.
  float sp = clamp(-f.y, -1.f, 1.f);
  float pitch = std::asin(sp);
  float yaw, roll;
  // Near straight up or down, yaw and roll turn about the same axis and cannot be told apart, so
  // roll is set to 0 and yaw takes the whole turn, read from the right vector.
  if (std::abs(sp) > 0.99999f) {
    roll = 0;
    yaw = std::atan2(-r.z, r.x);
  } else {
    yaw = std::atan2(f.x, f.z);
    roll = std::atan2(r.y, u.y);
  }
  return {wrapAngle(pitch * kRad2Deg), wrapAngle(yaw * kRad2Deg), wrapAngle(roll * kRad2Deg)};
}

Quat lookRotation(Vec3 forward, Vec3 up) {
  float fl = glm::length(forward);
  if (fl < 1e-9f) return identity();
  Vec3 f = forward / fl;
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Up is zero or parallel to forward. Use world up, or for a forward straight up or down
    // the up a pure pitch would give (right stays +x), so an object looking at the sky
    // does not roll over.
    Vec3 alt = std::abs(f.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, f.y > 0 ? -1.f : 1.f);
    r = glm::cross(alt, f);
  }
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

Quat fromToRotation(Vec3 from, Vec3 to) {
  float lf = glm::length(from), lt = glm::length(to);
  if (lf < 1e-9f || lt < 1e-9f) return identity();
  Vec3 a = from / lf, b = to / lt;
  float d = clamp(glm::dot(a, b), -1.f, 1.f);
  if (d > 0.999999f) return identity();
  // Opposite vectors have no single shortest turn, and their cross product vanishes. Any
  // perpendicular axis will do; x fails as a helper only when `a` lies along it, and then y is
  // used.
  if (d < -0.999999f) {
    Vec3 axis = glm::cross(Vec3(1, 0, 0), a);
    if (glm::length(axis) < 1e-6f) axis = glm::cross(Vec3(0, 1, 0), a);
    return angleAxis(180.f, axis);
  }
  return angleAxis(std::acos(d) * kRad2Deg, glm::cross(a, b));
}

float angle(Quat a, Quat b) {
  // q and -q are the same rotation, hence the abs. The dot is the cosine of half the angle: 0.7071
  // gives 90 degrees.
  float d = std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
  return 2.f * std::acos(clamp(d, 0.f, 1.f)) * kRad2Deg;
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
  float a = angle(from, to);
  if (a < 1e-6f) return to;
  // With 90 degrees between them and a limit of 30, this blends by a third.
  return slerp(from, to, std::min(1.f, maxDegrees / a));
}

float signedAngle(float a) {
  a = wrapAngle(a);
  return a > 180.f ? a - 360.f : a;
}

// From 350 to 10 the raw -340 wraps to 20.
float deltaAngle(float a, float b) { return signedAngle(b - a); }

float angle(Vec3 a, Vec3 b) {
  float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-15f || lb < 1e-15f) return 0;
  return std::acos(clamp(glm::dot(a, b) / (la * lb), -1.f, 1.f)) * kRad2Deg;
}

float signedAngle(Vec3 a, Vec3 b, Vec3 axis) {
  float u = angle(a, b);
  // A zero dot counts as positive, so opposite vectors give +180.
  float s = glm::dot(axis, glm::cross(a, b)) < 0 ? -1.f : 1.f;
  return u * s;
}

Color lerp(Color a, Color b, float t) {
  t = clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The result is not wrapped: halfway from 350 to 10 is 360.
float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

Quat slerp(Quat a, Quat b, float t) { return glm::normalize(glm::slerp(a, b, clamp01(t))); }

Quat nlerp(Quat a, Quat b, float t) {
  t = clamp01(t);
  // Negating one keeps the rotation but blends along the shorter arc.
  if (glm::dot(a, b) < 0) b = -b;
  Quat q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
  return glm::normalize(q);
}

// Lands exactly on the target instead of overshooting; a negative step moves away from it.
float moveTowards(float c, float t, float d) {
  if (std::abs(t - c) <= d) return t;
  return c + (t > c ? d : -d);
}

Vec3 moveTowards(Vec3 c, Vec3 t, float d) {
  Vec3 diff = t - c;
  float len = glm::length(diff);
  if (len <= d || len < 1e-12f) return t;
  return c + diff / len * d;
}

float moveTowardsAngle(float c, float t, float d) {
  float delta = deltaAngle(c, t);
  if (-d < delta && delta < d) return t;
  // Aims at c + delta, so the short way is taken even across 360: 350 toward 10 by 15 gives 365.
  return moveTowards(c, c + delta, d);
}

bool approximately(float a, float b) {
  // The tolerance is 1e-6 up to magnitude 1 and grows with it beyond: 0.001 at 1000.
  return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f);
}

bool approximately(Vec3 a, Vec3 b) {
  Vec3 d = a - b;
  return glm::dot(d, d) < 1e-10f;
}

// floor makes negative t count up from 0 too: -1 with length 3 gives 2.
float repeat(float t, float length) { return clamp(t - std::floor(t / length) * length, 0.f, length); }

float pingPong(float t, float length) {
  t = repeat(t, length * 2.f);
  // Length 3 and t = 4 give 3 - |4 - 3| = 2, on the way back.
  return length - std::abs(t - length);
}

float smoothStep(float from, float to, float t) {
  t = clamp01(t);
  t = -2.f * t * t * t + 3.f * t * t;
  return to * t + from * (1.f - t);
}

float inverseLerp(float a, float b, float v) { return a != b ? clamp01((v - a) / (b - a)) : 0.f; }

float magnitude(Vec3 v) { return glm::length(v); }
float sqrMagnitude(Vec3 v) { return glm::dot(v, v); }
float distance(Vec3 a, Vec3 b) { return glm::length(a - b); }
Vec3 normalized(Vec3 v) {
  float l = glm::length(v);
  return l > 1e-5f ? v / l : Vec3(0);
}
Vec3 project(Vec3 v, Vec3 n) {
  float d = glm::dot(n, n);
  // Dividing by the squared length means n need not be normalised.
  return d < 1e-15f ? Vec3(0) : n * (glm::dot(v, n) / d);
}
Vec3 projectOnPlane(Vec3 v, Vec3 n) { return v - project(v, n); }
Vec3 clampMagnitude(Vec3 v, float m) {
  float l = glm::length(v);
  return l > m && l > 0 ? v / l * m : v;
}
Vec3 cross(Vec3 a, Vec3 b) { return glm::cross(a, b); }
float dot(Vec3 a, Vec3 b) { return glm::dot(a, b); }

int Random::range(int a, int b) {
  if (b <= a) return a;
  // The standard distribution includes both ends, hence b - 1. An empty range returns earlier
  // without drawing.
  return std::uniform_int_distribution<int>(a, b - 1)(gen_);
}

// The float literals pick the float overload; integers would choose the one that excludes its end
// and give 0.
float Random::value() { return range(0.f, 1.f); }

// Draws from a cube and rejects points outside the sphere, since scaling the corners too would
// favour their directions. Points very near the centre are redrawn before the division. The number
// of draws varies.
Vec3 Random::onUnitSphere() {
  for (;;) {
    Vec3 v{range(-1.f, 1.f), range(-1.f, 1.f), range(-1.f, 1.f)};
    float l = glm::length(v);
    if (l > 1e-3f && l <= 1.f) return v / l;
  }
}

Vec3 Random::insideUnitSphere() {
  for (;;) {
    Vec3 v{range(-1.f, 1.f), range(-1.f, 1.f), range(-1.f, 1.f)};
    if (glm::dot(v, v) <= 1.f) return v;
  }
}

Vec2 Random::insideUnitCircle() {
  for (;;) {
    Vec2 v{range(-1.f, 1.f), range(-1.f, 1.f)};
    if (glm::dot(v, v) <= 1.f) return v;
  }
}

}  // namespace eng
