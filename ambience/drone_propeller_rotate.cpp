/*
 * Turns the object a little each frame; at a deltaTime of 0.02 s the step is -10 degrees.
 */
#include "ambience/drone_propeller_rotate.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace game {

ENG_REGISTER(DronePropellerRotate);

void DronePropellerRotate::update() {
  transform().rotate(eng::Vec3(0, 0, 1), -500 * world().time().deltaTime, eng::Space::Self);
}

}  // namespace game
