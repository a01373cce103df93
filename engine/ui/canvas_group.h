// Fades and switches a whole branch of the UI: its alpha multiplies into every element
// below it (nested groups multiply), `interactable` false makes every button and slider
// below it inert, `blocksRaycasts` false lets the pointer pass through the branch to what
// lies behind it. The robot's control panel is hidden this way during a transformation.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace eng {

/// Group switches for a UI branch.
class CanvasGroup : public Component {
 public:
  float alpha = 1;                  ///< opacity multiplied into the branch, 0..1
  bool interactable = true;         ///< false makes the branch's buttons and sliders inert
  bool blocksRaycasts = true;       ///< false lets the pointer through the branch
  bool ignoreParentGroups = false;  ///< true starts afresh instead of combining with the groups above

  static void describe(Describe<CanvasGroup>& d);
};

}  // namespace eng
