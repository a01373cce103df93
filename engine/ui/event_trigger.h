// Pointer press and release events of any UI element: the excavator levers report being
// touched and let go through it, the fire buttons start and stop firing. The release goes
// to the element that was pressed, wherever the pointer is let go.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/ui/ui_event.h"

namespace eng {

/// Press and release bindings of a UI element.
class EventTrigger : public Component {
 public:
  UiEvent pointerDown;  ///< runs when the pointer goes down on the element
  UiEvent pointerUp;    ///< runs when that pointer is released

  static void describe(Describe<EventTrigger>& d);
};

}  // namespace eng
