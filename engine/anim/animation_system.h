// Advances the animators of one World at frame step 5 (after sequences, before lateUpdate),
// in the creation order of their objects, with the frame's scaled delta time. Created on
// demand by the first Animator that wakes in the World.
#pragma once

#include <vector>

#include "engine/core/world.h"

namespace eng {

class Animator;

/// World module that runs every enabled Animator of an active object once per frame.
class AnimationSystem : public WorldModule {
 public:
  explicit AnimationSystem(World& world) : world_(world) {}
  static AnimationSystem& of(World& w) { return w.module<AnimationSystem>(); }

  /// Called by Animator::awake; takes effect at the next onAnimate.
  void add(Animator& a);
  void onAnimate() override;
  /// Animators known to the system (destroyed ones drop out at the next onAnimate).
  size_t size() const { return animators_.size() + pending_.size(); }

 private:
  World& world_;
  std::vector<Ref<Animator>> animators_;  // sorted by creation order
  std::vector<Ref<Animator>> pending_;
};

}  // namespace eng
