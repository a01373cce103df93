// A clickable UI element: a click (pointer down, then up over the same element) calls its
// bindings. A button that is not interactable, or sits in a non-interactable group, is
// inert, greyed out, and lets the pointer through. The Image on the same object shows its
// state through the tint colours.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/ui/ui_event.h"

namespace eng {

/// UI button.
class Button : public Component {
 public:
  bool interactable = true;                        ///< false makes the button inert
  UiEvent onClick;                                 ///< runs on every click
  Color normalColor{1, 1, 1, 1};                   ///< tint of the image at rest
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};      ///< tint while held
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};  ///< tint while inert

  /// Interactable here and in every group above.
  bool isInteractable() const;
  /// Fires onClick if the button is interactable (what a completed click does).
  bool click();

  static void describe(Describe<Button>& d);
};

/// True when no CanvasGroup above `go` (or on it) switches interaction off.
bool groupsAllowInteraction(const GameObject& go);

}  // namespace eng
