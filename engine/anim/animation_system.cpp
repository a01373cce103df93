/*
 * add() only queues an Animator; onAnimate() merges the queue, sorts by creation order, then
 * evaluates the usable ones while closing gaps left by destroyed ones.
 */
#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animator.h"

namespace eng {

void AnimationSystem::add(Animator& a) { pending_.push_back(&a); }

void AnimationSystem::onAnimate() {
  if (!pending_.empty()) {
    for (auto& p : pending_)
      if (p) animators_.push_back(p);
    pending_.clear();
    // Dead references share the key (0, 0), which keeps the ordering consistent; the loop below
    // drops them.
    auto key = [](const Ref<Animator>& r) {
      Animator* a = r.get();
      return a ? std::pair<uint64_t, ObjectId>(a->gameObject().creationOrder(), a->id())
               : std::pair<uint64_t, ObjectId>(0, 0);
    };
    std::stable_sort(animators_.begin(), animators_.end(),
                     [&](const Ref<Animator>& x, const Ref<Animator>& y) { return key(x) < key(y); });
  }
  const float dt = world_.time().deltaTime;
  // Animators added by a callback below wait in pending_ until the next frame.
  size_t live = 0;
  for (size_t i = 0; i < animators_.size(); ++i) {
    Animator* a = animators_[i].get();
    if (!a || a->isDestroyed()) continue;
    // live never passes i, so no unread entry is overwritten. Disabled animators are kept but not
    // evaluated.
    animators_[live++] = animators_[i];
    if (a->isActiveAndEnabled()) a->evaluate(dt);
  }
  animators_.resize(live);
}

}  // namespace eng
