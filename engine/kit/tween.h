// Turns an object's local z rotation toward an angle at a fixed speed, with an easing curve,
// once or back and forth for ever (ping-pong). The menu buttons rock with it. A component,
// so it ends with its object; by default it runs on real time so menus keep moving while the
// game is frozen.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace eng {

/// Shape of a tween's progress.
enum class Ease { Linear, InOutSine };
/// What a tween does at its end.
enum class TweenLoop { Once, PingPong };

/// Z-rotation tween.
class Tween : public Behaviour {
 public:
  float toAngle = 0;  ///< degrees, local z
  float speed = 45;   ///< degrees per second, > 0
  Ease ease = Ease::Linear;
  TweenLoop loop = TweenLoop::PingPong;
  bool useUnscaledTime = true;  ///< run on real time (menus while frozen)

  /// Adds a tween to `go` that turns its z from the current angle to `angle` at `speed`.
  static Tween& rotateZ(GameObject& go, float angle, float degreesPerSecond);
  Tween& setEase(Ease e) {
    ease = e;
    return *this;
  }
  Tween& setLoopPingPong() {
    loop = TweenLoop::PingPong;
    return *this;
  }
  Tween& setLoopOnce() {
    loop = TweenLoop::Once;
    return *this;
  }

  /// Angle the tween started from (signed degrees); valid once it ran.
  float fromAngle() const { return from_; }
  bool finished() const { return finished_; }

  void update() override;
  static void describe(Describe<Tween>& d);

 private:
  bool begun_ = false, finished_ = false;
  float from_ = 0, phase_ = 0;  // phase runs 0..1 out and 1..2 back
};

}  // namespace eng
