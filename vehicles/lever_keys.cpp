/*
 * Plays the part of a finger on the lever: the first frame of a push fires the press event, later
 * frames only move the slider, and the release event follows once. holding_ keeps the two events
 * paired.
 */
#include "vehicles/lever_keys.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_event.h"

namespace game {

ENG_REGISTER(LeverKeys);

void LeverKeys::update() {
  auto* slider = gameObject().get<eng::Slider>();
  if (!slider || axis.empty()) return;
  // A finger on the lever has it; the keys wait until it lets go.
  if (!holding_ && eng::Ui::of(world()).isPressed(gameObject())) return;
  const float a = world().input().getAxisRaw(axis);
  // Small axis values count as let go, so a slightly off-centre stick does not grab the lever.
  if (std::abs(a) < 0.2f) {
    if (holding_) release();
    return;
  }
  if (!holding_) {
    holding_ = true;
    if (auto* et = gameObject().get<eng::EventTrigger>())
      et->pointerDown.invoke(eng::uiPath(gameObject()) + " keys down");
  }
  const float mid = (slider->minValue + slider->maxValue) * 0.5f;
  const float half = (slider->maxValue - slider->minValue) * 0.5f;
  // On a 0 to 1 slider an axis of -0.5 gives 0.25.
  slider->setValue(mid + half * std::clamp(a, -1.f, 1.f));
}

void LeverKeys::release() {
  holding_ = false;
  if (auto* et = gameObject().get<eng::EventTrigger>()) et->pointerUp.invoke(eng::uiPath(gameObject()) + " keys up");
}

// No update would notice the keys being let go after this, so the release event is sent now.
void LeverKeys::onDisable() {
  if (holding_) release();
}

void LeverKeys::describe(eng::Describe<LeverKeys>& d) { d.field("axis", &LeverKeys::axis); }

}  // namespace game
