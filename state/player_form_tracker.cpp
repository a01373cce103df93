#include "state/player_form_tracker.h"

#include <algorithm>

namespace game {

void PlayerFormTracker::remember(eng::GameObject& form) {
  for (const eng::Ref<eng::GameObject>& f : forms_)
    if (f.get() == &form) return;
  std::erase_if(forms_, [](const eng::Ref<eng::GameObject>& f) { return !f; });
  forms_.emplace_back(&form);
}

void PlayerFormTracker::scanForForms() {
  const int frame = world_->time().frameCount;
  if (scannedFrame_ == frame) return;
  scannedFrame_ = frame;
  // Hidden forms count: the form that was parked still carries the tag, and so does the one
  // about to be shown when the scene tagged both.
  for (eng::GameObject* go : world_->liveObjects())
    if (go->compareTag("Player")) remember(*go);
}

eng::GameObject* PlayerFormTracker::activeForm() {
  // The first question walks the scene once for its forms, hidden ones included.
  if (scannedFrame_ < 0) scanForForms();
  if (eng::GameObject* tagged = world_->findWithTag("Player")) {
    remember(*tagged);
    return tagged;
  }
  const auto activeKnown = [this]() -> eng::GameObject* {
    for (const eng::Ref<eng::GameObject>& f : forms_)
      if (f && f->activeInHierarchy()) return f.get();
    return nullptr;
  };
  if (eng::GameObject* f = activeKnown()) return f;
  // All the forms known are gone (a new scene): look again, at most once a frame.
  if (std::none_of(forms_.begin(), forms_.end(), [](const eng::Ref<eng::GameObject>& f) { return bool(f); })) {
    scanForForms();
    return activeKnown();
  }
  return nullptr;
}

eng::GameObject* PlayerFormTracker::namedPlayer() {
  if (eng::GameObject* g = named_.get(); g && g->name == "Player" && g->activeInHierarchy()) return g;
  named_ = nullptr;
  const int frame = world_->time().frameCount;
  if (namedMissFrame_ == frame) return nullptr;
  named_ = world_->find("Player");
  if (!named_) namedMissFrame_ = frame;
  return named_.get();
}

}  // namespace game
