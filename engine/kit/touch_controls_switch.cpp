/*
 * Shows or hides a set of control branches by device. awake() gathers a canvas group for each
 * branch, and apply() sets them all, so awake() has to run before onEnable() for the first apply
 * to reach them. After that, update() reapplies on a change of device, and a finger reported by
 * the UI shows the controls at once.
 */
#include "engine/kit/touch_controls_switch.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/services/application.h"
#include "engine/ui/ui.h"

namespace eng {

ENG_REGISTER(TouchControlsSwitch);

void TouchControlsSwitch::describe(Describe<TouchControlsSwitch>& d) {
  d.field("Controls", &TouchControlsSwitch::Controls);
}

void TouchControlsSwitch::awake() {
  // A group of its own on each branch: a group the game already drives (a panel faded during
  // the swap) is not this switch's to change.
  for (auto& c : Controls) {
    if (!c) continue;
    if (c->get<CanvasGroup>()) {
      logError("TouchControlsSwitch: '" + c->name + "' already has a CanvasGroup; it stays shown");
      continue;
    }
    groups_.emplace_back(c->addComponent<CanvasGroup>());
  }
}

void TouchControlsSwitch::onEnable() {
  // The listener holds a Ref, not a bare this, so a call after the switch is destroyed finds it
  // empty and returns.
  Ref<TouchControlsSwitch> self(this);
  Ui::of(world()).setFingerListener(id(), [self] {
    if (!self) return;
    self->world().input().noteTouch();
    self->apply(true);
  });
  apply(wanted());
}

void TouchControlsSwitch::onDisable() { Ui::of(world()).removeFingerListener(id()); }

bool TouchControlsSwitch::wanted() const {
  return Application::isMobilePlatform() || world().input().lastDevice() == InputDevice::Touch;
}

void TouchControlsSwitch::update() {
  if (bool w = wanted(); w != shown_ || !applied_) apply(w);
}

void TouchControlsSwitch::apply(bool shown) {
  shown_ = shown;
  applied_ = true;
  for (auto& g : groups_)
    if (g) {
      g->alpha = shown ? 1.f : 0.f;
      g->blocksRaycasts = shown;
    }
}

}  // namespace eng
