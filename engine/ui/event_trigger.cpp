/*
 * Describes both pointer events under their member names and registers the component.
 */
#include "engine/ui/event_trigger.h"

namespace eng {

void EventTrigger::describe(Describe<EventTrigger>& d) {
  d.field("pointerDown", &EventTrigger::pointerDown).field("pointerUp", &EventTrigger::pointerUp);
}

ENG_REGISTER(EventTrigger);

}  // namespace eng
