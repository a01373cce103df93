/*
 * Gives a component access to its owner and runs the callbacks that follow from switching it on or
 * off. The new state is recorded first; callbacks run only if the owner is active and its World is
 * not a container.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace eng {

Transform& Component::transform() const { return gameObject_->transform(); }
World& Component::world() const { return gameObject_->world(); }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::compareTag(std::string_view t) const { return gameObject_->tag == t; }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  if (!gameObject_ || destroyed_ || gameObject_->world().isContainer()) return;
  if (!gameObject_->activeInHierarchy()) return;
  if (on) gameObject_->world().relist(this);
  // A component still waiting for its batched awake gets its callbacks when the batch closes.
  if (!awoken_ && gameObject_->world().batchDepth_ > 0) return;
  if (on) {
    if (!awoken_) {
      awoken_ = true;
      awake();
    }
    // Checked again because awake may itself have disabled the component or deactivated the
    // object.
    if (enabled_ && !enabledCalled_ && gameObject_->activeInHierarchy()) {
      enabledCalled_ = true;
      onEnable();
      if (!started_) gameObject_->world().startQueue_.push_back(id());
    }
  } else if (enabledCalled_) {
    // Cleared before the callback, so that an onDisable which enables the component again gets a
    // fresh onEnable.
    enabledCalled_ = false;
    onDisable();
  }
}

}  // namespace eng
