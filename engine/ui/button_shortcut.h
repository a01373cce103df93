// A key for a UI button: pressing a virtual button of the controls (assets/input.json) clicks
// the button on this object, as a tap would, while it is active and interactable. On a
// desktop, where the touch controls are hidden, the HUD's buttons are worked this way.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace eng {

/// Clicks the Button beside it when its virtual button is pressed.
class ButtonShortcut : public Behaviour {
 public:
  std::string button;  ///< virtual button name ("Swap")

  void update() override;
  static void describe(Describe<ButtonShortcut>& d);
};

}  // namespace eng
