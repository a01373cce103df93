// Vector, quaternion and angle helpers every component uses. Left-handed frame: x right,
// y up, z forward; degrees at every API. Built on glm; the Euler order is roll (z), then
// pitch (x), then yaw (y), so q = yaw * pitch * roll.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <random>
#include <utility>

#include "engine/core/mersenne_twister.h"

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// RGBA colour, each channel in [0, 1].
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
  static Color white() { return {1, 1, 1, 1}; }
  static Color black() { return {0, 0, 0, 1}; }
  static Color clear() { return {0, 0, 0, 0}; }
};

/// Screen or UI rectangle: x, y of its corner and its size.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  bool operator==(const Rect&) const = default;
};

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.f;
inline constexpr float kRad2Deg = 180.f / kPi;

inline Vec3 vforward() { return {0, 0, 1}; }
inline Vec3 vup() { return {0, 1, 0}; }
inline Vec3 vright() { return {1, 0, 0}; }

/// Rotation from Euler degrees: roll about z first, then pitch about x, then yaw about y.
Quat euler(Vec3 degrees);
inline Quat euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }
/// Euler degrees of a rotation, each in [0, 360).
Vec3 eulerAngles(Quat q);
/// Rotation of `degrees` about `axis` (normalised here).
Quat angleAxis(float degrees, Vec3 axis);
inline Quat identity() { return Quat(1, 0, 0, 0); }
/// Rotation whose forward is `forward` and whose up is as close to `up` as possible;
/// identity for a zero forward. With a zero up or one parallel to forward, world up is used,
/// and for a forward straight up or down the result is a pure pitch (right stays +x).
Quat lookRotation(Vec3 forward, Vec3 up = {0, 1, 0});
/// Shortest rotation that turns `from` into `to`.
Quat fromToRotation(Vec3 from, Vec3 to);
/// Angle between two rotations, degrees in [0, 180].
float angle(Quat a, Quat b);
/// Turns `from` toward `to` by at most `maxDegrees`.
Quat rotateTowards(Quat from, Quat to, float maxDegrees);

/// Maps an angle in [0, 360) to (-180, 180].
float signedAngle(float a);
/// Wraps any angle into [0, 360).
float wrapAngle(float a);
/// Shortest difference from a to b in degrees, in (-180, 180].
float deltaAngle(float a, float b);
/// Unsigned angle between two vectors, degrees in [0, 180]; 0 when either is zero.
float angle(Vec3 a, Vec3 b);
/// Signed angle from a to b about `axis`, degrees in (-180, 180].
float signedAngle(Vec3 a, Vec3 b, Vec3 axis);

inline float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float clamp01(float v) { return clamp(v, 0.f, 1.f); }
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * clamp01(t); }
inline Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
Color lerp(Color a, Color b, float t);
/// Interpolates angles the short way round.
float lerpAngle(float a, float b, float t);
/// Spherical blend of rotations; t clamped to [0, 1].
Quat slerp(Quat a, Quat b, float t);
/// Normalised linear blend of rotations; t clamped to [0, 1].
Quat nlerp(Quat a, Quat b, float t);
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);
float moveTowardsAngle(float current, float target, float maxDelta);
/// Float equality within a relative tolerance.
bool approximately(float a, float b);
/// |a - b|^2 < 1e-10.
bool approximately(Vec3 a, Vec3 b);
/// Repeats t into [0, length).
float repeat(float t, float length);
/// Bounces t between 0 and length.
float pingPong(float t, float length);
float smoothStep(float from, float to, float t);
float inverseLerp(float a, float b, float v);

float magnitude(Vec3 v);
float sqrMagnitude(Vec3 v);
float distance(Vec3 a, Vec3 b);
/// v scaled to length 1, or zero for a (near) zero vector.
Vec3 normalized(Vec3 v);
Vec3 project(Vec3 v, Vec3 onNormal);
Vec3 projectOnPlane(Vec3 v, Vec3 planeNormal);
Vec3 clampMagnitude(Vec3 v, float maxLength);
Vec3 cross(Vec3 a, Vec3 b);
float dot(Vec3 a, Vec3 b);

/// Seedable random numbers; every World owns one.
class Random {
 public:
  explicit Random(uint32_t seed = 12345) : gen_(seed) {}
  void seed(uint32_t s) { gen_.seed(s); }
  /// Integer in [a, b - 1]; `a` when b <= a.
  int range(int a, int b);
  /// Float in [a, b], both ends included (inline: particles and effects draw millions).
  float range(float a, float b) {
    if (b < a) std::swap(a, b);
    // One of 2^24 + 1 evenly spaced points, so that both ends can come up: a 32-bit draw is
    // scaled by multiplying and keeping the high word, and the few low words that would make
    // some points likelier are drawn again (the same numbers the standard uniform integer
    // distribution gives here).
    constexpr uint32_t n = (1u << 24) + 1;
    constexpr uint32_t uneven = uint32_t(0u - n) % n;
    uint64_t product = uint64_t(gen_()) * n;
    if (uint32_t(product) < n)
      while (uint32_t(product) < uneven) product = uint64_t(gen_()) * n;
    return a + (b - a) * (float(uint32_t(product >> 32)) / float(1u << 24));
  }
  /// Float in [0, 1].
  float value();
  Vec3 insideUnitSphere();
  Vec3 onUnitSphere();
  Vec2 insideUnitCircle();

 private:
  MersenneTwister gen_;
};

}  // namespace eng
