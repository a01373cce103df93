#include "ambience/animation_curve_property.h"

#include <cmath>

namespace game {

void AnimationCurveProperty::describe(eng::Describe<AnimationCurveProperty>& d) {
  d.field("flickerCurve", &AnimationCurveProperty::flickerCurve)
      .field("timeLength", &AnimationCurveProperty::timeLength)
      .field("randomStartTime", &AnimationCurveProperty::randomStartTime)
      .field("_startTime", &AnimationCurveProperty::_startTime)
      .field("_currentTime", &AnimationCurveProperty::_currentTime);
}

bool AnimationCurveProperty::hasLength() const { return std::isfinite(timeLength) && timeLength > 0; }

float AnimationCurveProperty::EvaluateStep(float delta) {
  static eng::Random own;
  return EvaluateStep(delta, own);
}

float AnimationCurveProperty::EvaluateStep(float delta, eng::Random& random) {
  if (_startTime == 0 && randomStartTime) _startTime = random.range(0.01f, 1.f);
  if (!hasLength()) return flickerCurve.evaluate(_startTime - std::floor(_startTime));
  _currentTime += delta;
  // The phase only depends on the clock modulo one loop, so the clock is kept inside one:
  // left to grow, after some hours a frame's step would be lost in its rounding.
  if (_currentTime >= timeLength || _currentTime < 0) _currentTime = std::fmod(_currentTime, timeLength);
  if (_currentTime < 0) _currentTime += timeLength;
  const float phase = _currentTime / timeLength + _startTime;
  return flickerCurve.evaluate(std::fmod(phase, 1.f));
}

}  // namespace game
