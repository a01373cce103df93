/*
 * Polls one virtual button in each update and passes its press to the Button on the same object,
 * whose click() decides whether onClick fires.
 */
#include "engine/ui/button_shortcut.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"

namespace eng {

ENG_REGISTER(ButtonShortcut);

void ButtonShortcut::describe(Describe<ButtonShortcut>& d) { d.field("button", &ButtonShortcut::button); }

void ButtonShortcut::update() {
  if (button.empty() || !world().input().getButtonDown(button)) return;
  if (Button* b = gameObject().get<Button>()) b->click();
}

}  // namespace eng
