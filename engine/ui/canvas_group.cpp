/*
 * Exposes the group's switches to reflection; they take effect where other code reads them, as
 * groupsAllowInteraction does.
 */
#include "engine/ui/canvas_group.h"

namespace eng {

void CanvasGroup::describe(Describe<CanvasGroup>& d) {
  d.field("alpha", &CanvasGroup::alpha)
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

ENG_REGISTER(CanvasGroup);

}  // namespace eng
