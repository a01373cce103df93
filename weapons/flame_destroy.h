// A flame or smoke effect that burns out: its particle emitters shrink toward nothing and
// the effect removes itself `life` seconds after it appeared, unless it is `always` on. An
// effect that has fallen below the world (-26.5 m) keeps shrinking but is never removed.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace game {

/// Shrinking, expiring flame or smoke.
class flameDestroy : public eng::Behaviour {
 public:
  bool always = false;  ///< neither shrinks nor expires
  float life = 1;       ///< seconds before removal
  float smooth = 0.3f;  ///< shrink rate factor, per second
  float spawnTime = 0;  ///< game time the timer started
  float seakTime = 0;   ///< 0.4 x life at creation; not used further

  /// Sets `life` and restarts the timer.
  void setLife(float mylife);

  void awake() override;
  void update() override;
  static void describe(eng::Describe<flameDestroy>& d);
};

}  // namespace game
