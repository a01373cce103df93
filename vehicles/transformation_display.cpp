/*
 * Copies the marker's pose once on enabling, so the display does not first appear at an old place,
 * then again in each lateUpdate(); without a marker it stays put.
 */
#include "vehicles/transformation_display.h"

#include "engine/core/transform.h"

namespace game {

ENG_REGISTER(TransformationDisplay);

void TransformationDisplay::describe(eng::Describe<TransformationDisplay>& d) {
  d.field("marker", &TransformationDisplay::marker);
}

void TransformationDisplay::follow() {
  if (!marker) return;
  transform().setPosition(marker->position());
  transform().setRotation(marker->rotation());
}

void TransformationDisplay::onEnable() { follow(); }
void TransformationDisplay::lateUpdate() { follow(); }

}  // namespace game
