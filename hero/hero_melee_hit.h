// The robot's hand-to-hand hits. The punch and kick clips open a short hit window through an
// animation event ("HitStart" with 0 for the fist, 1 for the foot); while it is open, every
// fixed step looks for colliders around that limb and hurts each object it touches once,
// through the damage door (every receiver of damage on the struck body takes the hit). The window closes by itself
// after `hitTime`, so a clip cut short cannot leave it open.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace game {

/// Hit windows of the robot's punches and kicks (on the robot, beside its Animator).
class HeroMeleeHit : public eng::Behaviour {
 public:
  eng::Ref<eng::Transform> fist;                              ///< the punching hand
  eng::Ref<eng::Transform> foot;                              ///< the kicking foot
  int damage = 25;                                            ///< hit points taken by each object touched
  float radius = 0.7f;                                        ///< reach around the limb, metres
  float hitTime = 0.2f;                                       ///< length of one hit window, seconds
  uint32_t hitLayers = ~((1u << 8) | (1u << 9) | (1u << 2));  ///< not the robot, climbables, ignore-ray

  /// Opens a hit window on the fist (0) or the foot (1).
  void HitStart(int limb);
  /// Closes the window early.
  void HitEnd();
  /// True while a window is open.
  bool Hitting() const { return open_ > 0; }

  void fixedUpdate() override;
  static void describe(eng::Describe<HeroMeleeHit>& d);

 private:
  float open_ = 0;                              // seconds left of the window
  eng::Transform* limb_ = nullptr;              // the limb of the open window
  std::vector<const eng::GameObject*> struck_;  // objects already hit in this window
};

}  // namespace game
