/*
 * Decides whether a button reacts by combining its own switches with those of the groups from its
 * object up to the root; click() asks this before invoking the bindings.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"

namespace eng {

bool groupsAllowInteraction(const GameObject& go) {
  for (const Transform* t = &go.transform(); t; t = t->parent()) {
    for (auto* g : t->gameObject().getAll<CanvasGroup>()) {
      // A disabled group is skipped entirely, including its ignoreParentGroups.
      if (!g->enabled()) continue;
      // Tested before ignoreParentGroups, so a group that ignores its parents can still block its
      // own branch.
      if (!g->interactable) return false;
      if (g->ignoreParentGroups) return true;
    }
  }
  return true;
}

bool Button::isInteractable() const { return interactable && enabled() && groupsAllowInteraction(gameObject()); }

bool Button::click() {
  if (!isInteractable()) return false;
  onClick.invoke(uiPath(gameObject()) + " onClick");
  return true;
}

void Button::describe(Describe<Button>& d) {
  d.field("interactable", &Button::interactable)
      .field("onClick", &Button::onClick)
      .field("normalColor", &Button::normalColor)
      .field("pressedColor", &Button::pressedColor)
      .field("disabledColor", &Button::disabledColor);
}

ENG_REGISTER(Button);

}  // namespace eng
