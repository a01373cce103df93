// A designer-set curve: keys of (time, value) with an incoming and an outgoing slope, joined
// by cubic Hermite pieces, so a light's flicker or a fade can be drawn by hand in a scene
// file. Before the first key and after the last the curve holds, repeats or mirrors, as its
// wrap modes say. Game records (a light's flicker) evaluate it by time.
#pragma once

#include <vector>

#include "engine/core/reflect.h"

namespace eng {

/// One key of an AnimationCurve.
struct Keyframe {
  float time = 0;        ///< where the key sits on the curve's time axis (any unit, usually 0..1)
  float value = 0;       ///< the curve's value at `time`
  float inTangent = 0;   ///< slope arriving at the key, value per unit of time
  float outTangent = 0;  ///< slope leaving the key, value per unit of time

  static void describe(Describe<Keyframe>& d);
};

/// How the curve goes on outside its keys.
enum class WrapMode {
  Clamp,     ///< holds the end key's value
  Loop,      ///< repeats the keys' span
  PingPong,  ///< runs the keys' span forward, then backward
};

/// Piecewise cubic curve over its keys.
class AnimationCurve {
 public:
  std::vector<Keyframe> keys;              ///< in rising time; evaluate sorts a copy if not
  WrapMode preWrapMode = WrapMode::Clamp;  ///< before the first key
  WrapMode postWrapMode = WrapMode::Clamp; ///< after the last key

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}
  /// A straight line from (t0, v0) to (t1, v1), held beyond.
  static AnimationCurve linear(float t0, float v0, float t1, float v1);

  /// The value at `t`; 0 with no keys, the one key's value with one. A non-finite `t` reads
  /// the first key.
  float evaluate(float t) const;

  static void describe(Describe<AnimationCurve>& d);

 private:
  float evaluateSorted(const std::vector<Keyframe>& k, float t) const;
};

}  // namespace eng
