/*
 * Evaluates a keyed curve in three steps: evaluate makes sure the keys are in time order, wrap
 * folds a time outside them back into their span, and evaluateSorted blends the two keys around
 * it. The curve itself is never changed by evaluation.
 */
#include "engine/core/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace eng {

void Keyframe::describe(Describe<Keyframe>& d) {
  d.field("time", &Keyframe::time)
      .field("value", &Keyframe::value)
      .field("inTangent", &Keyframe::inTangent)
      .field("outTangent", &Keyframe::outTangent);
}

void AnimationCurve::describe(Describe<AnimationCurve>& d) {
  describeEnum<WrapMode>({{WrapMode::Clamp, "Clamp"}, {WrapMode::Loop, "Loop"}, {WrapMode::PingPong, "PingPong"}});
  d.field("keys", &AnimationCurve::keys)
      .field("preWrapMode", &AnimationCurve::preWrapMode)
      .field("postWrapMode", &AnimationCurve::postWrapMode);
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
  const float dt = t1 - t0;
  // Both slopes equal the slope of the line, which makes the cubic piece straight. Equal times
  // give slope 0 instead of a division by zero.
  const float slope = dt != 0 ? (v1 - v0) / dt : 0;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

namespace {
// Folds `t` into [start, end] by the wrap mode (span > 0).
float wrap(WrapMode mode, float t, float start, float span) {
  // u counts spans from the start. With start 0 and span 2, t = 5 gives u = 2.5, which Loop folds
  // to 1; t = -0.5 gives u = -0.25, so PingPong gets m = 1.75 and returns 0.5.
  const float u = (t - start) / span;
  switch (mode) {
    case WrapMode::Loop:
      return start + (u - std::floor(u)) * span;
    case WrapMode::PingPong: {
      const float m = u - 2 * std::floor(u / 2);  // [0, 2)
      return start + (m <= 1 ? m : 2 - m) * span;
    }
    case WrapMode::Clamp:
      break;
  }
  return std::clamp(t, start, start + span);
}
}  // namespace

float AnimationCurve::evaluate(float t) const {
  if (keys.empty()) return 0;
  if (keys.size() == 1) return keys[0].value;
  if (std::is_sorted(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; }))
    return evaluateSorted(keys, t);
  std::vector<Keyframe> sorted = keys;
  // The sort is stable so that keys sharing a time keep their listed order, which decides the
  // value after a jump. Unsorted keys cost this copy and sort on every call.
  std::stable_sort(sorted.begin(), sorted.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  return evaluateSorted(sorted, t);
}

float AnimationCurve::evaluateSorted(const std::vector<Keyframe>& k, float t) const {
  const float start = k.front().time, end = k.back().time, span = end - start;
  if (!std::isfinite(t)) return k.front().value;
  // All keys share one time here; returning now keeps wrap from dividing by a zero span.
  if (span <= 0) return t < start ? k.front().value : k.back().value;
  if (t < start) t = wrap(preWrapMode, t, start, span);
  if (t > end) t = wrap(postWrapMode, t, start, span);
  // The piece whose keys enclose t.
  auto hi = std::upper_bound(k.begin(), k.end(), t, [](float x, const Keyframe& key) { return x < key.time; });
  // Reached when t is exactly the last key's time, since upper_bound looks for a strictly later
  // key.
  if (hi == k.end()) return k.back().value;
  if (hi == k.begin()) return k.front().value;
  const Keyframe& a = *(hi - 1);
  const Keyframe& b = *hi;
  const float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  // A key with an infinite slope holds its value to the next key (a step).
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  const float s = (t - a.time) / dt, s2 = s * s, s3 = s2 * s;
  // Hermite weights: at s = 0.5 they are 0.5, 0.125, 0.5 and -0.125. Slopes are per unit of time,
  // so dt scales them to the piece's length.
  const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace eng
