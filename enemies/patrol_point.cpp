/*
 * Copies the object's world position into position on awake, overwriting what the field held.
 */
#include "enemies/patrol_point.h"

#include "engine/core/game_object.h"

namespace game {

ENG_REGISTER(PatrolPoint);

void PatrolPoint::awake() { position = transform().position(); }

void PatrolPoint::describe(eng::Describe<PatrolPoint>& d) { d.field("position", &PatrolPoint::position); }

}  // namespace game
