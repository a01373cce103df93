/*
 * Trigger callbacks write one process-wide flag, which reflection exposes on an instance as if it
 * were its own.
 */
#include "ambience/groundtrigger.h"

namespace game {

ENG_REGISTER(groundtrigger);

void groundtrigger::ClassFields::describe(eng::Describe<ClassFields>& d) {
  d.field("triggered", &ClassFields::triggered);
}

void groundtrigger::onTriggerEnter(eng::Collider&) { triggered = 1; }
void groundtrigger::onTriggerExit(eng::Collider&) { triggered = 0; }

void groundtrigger::describe(eng::Describe<groundtrigger>& d) {
  // Accessors are needed because a static reference has no member pointer to give to field().
  d.property<float>(
      "triggered", [](const groundtrigger&) { return groundtrigger::triggered; },
      [](groundtrigger&, const float& v) { groundtrigger::triggered = v; });
}

}  // namespace game
