// A looping curve with its own clock, for lights that flicker: each step advances the clock
// and reads the curve at the clock's place in its loop of `timeLength` seconds, shifted by a
// start phase that may be drawn at random on the first step so that lamps side by side do
// not flicker together. Held by `flicker`.
#pragma once

#include "engine/core/animation_curve.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace game {

/// Curve plus clock (a plain record, not a component).
class AnimationCurveProperty {
 public:
  eng::AnimationCurve flickerCurve;  ///< the shape of one loop, over [0, 1]
  float timeLength = 1;              ///< seconds per pass over the curve, > 0
  bool randomStartTime = false;      ///< draw a start phase in [0.01, 1] on the first step
  float _startTime = 0;              ///< phase offset, 0 or 0.01..1 of a loop
  float _currentTime = 0;            ///< seconds into the current loop, kept in [0, timeLength)

  /// Advances the clock by `delta` seconds and returns the curve at the clock's phase. A
  /// random start phase comes from `random`.
  float EvaluateStep(float delta, eng::Random& random);
  /// The same, drawing a random start phase from a generator of its own.
  float EvaluateStep(float delta);
  /// False when `timeLength` is not a positive number: the clock cannot loop, and the curve's
  /// value means nothing (a light keeps its intensity).
  bool hasLength() const;

  static void describe(eng::Describe<AnimationCurveProperty>& d);
};

}  // namespace game
