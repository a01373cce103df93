/*
 * Turns an object's local z angle by a phase that grows with time. The first update() latches the
 * start angle; later ones scale elapsed time by the distance to cover, then shape and write the
 * angle.
 */
#include "engine/kit/tween.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace eng {
namespace {
const bool kTweenNames = [] {
  describeEnum<Ease>({{Ease::Linear, "Linear"}, {Ease::InOutSine, "InOutSine"}});
  describeEnum<TweenLoop>({{TweenLoop::Once, "Once"}, {TweenLoop::PingPong, "PingPong"}});
  return true;
}();

float shape(Ease e, float t) {
  if (e == Ease::InOutSine) return 0.5f - 0.5f * std::cos(t * kPi);
  return t;
}
}  // namespace

Tween& Tween::rotateZ(GameObject& go, float angle, float degreesPerSecond) {
  Tween* t = go.addComponent<Tween>();
  t->toAngle = angle;
  t->speed = degreesPerSecond;
  return *t;
}

void Tween::update() {
  if (finished_) return;
  Transform& tr = transform();
  Vec3 e = tr.localEulerAngles();
  if (!begun_) {
    begun_ = true;
    from_ = signedAngle(e.z);
  }
  float span = std::abs(toAngle - from_);
  float dt = useUnscaledTime ? world().time().unscaledDeltaTime : world().time().deltaTime;
  // With no distance or no speed t stays 1, so the angle lands on the target and a Once tween
  // finishes immediately.
  float t = 1;
  if (span > 0 && speed > 0) {
    // From 0 to 90 at 45 degrees per second, a 0.5 s step adds 0.25, so one leg takes 2 s.
    phase_ += dt * speed / span;
    if (loop == TweenLoop::PingPong) {
      phase_ = std::fmod(phase_, 2.f);
      // Phase 1.25 gives 0.75 on the way back.
      t = phase_ <= 1 ? phase_ : 2 - phase_;
    } else {
      t = std::min(phase_, 1.f);
    }
  }
  if (loop == TweenLoop::Once && t >= 1) finished_ = true;
  e.z = from_ + (toAngle - from_) * shape(ease, t);
  tr.setLocalEulerAngles(e);
}

void Tween::describe(Describe<Tween>& d) {
  (void)kTweenNames;
  d.field("toAngle", &Tween::toAngle)
      .field("speed", &Tween::speed)
      .field("ease", &Tween::ease)
      .field("loop", &Tween::loop)
      .field("useUnscaledTime", &Tween::useUnscaledTime);
}

ENG_REGISTER(Tween);

}  // namespace eng
