/*
 * Turns and moves its object from two input axes each frame, at speeds independent of the frame
 * rate.
 */
#include "vehicles/carmover.h"

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace game {

ENG_REGISTER(Carmover);

void Carmover::describe(eng::Describe<Carmover>& d) {
  d.field("speed", &Carmover::speed).field("turnspeed", &Carmover::turnspeed);
}

void Carmover::update() {
  const eng::Input& in = world().input();
  const float dt = world().time().deltaTime;
  // Turning comes first, so this frame's movement already follows the new heading.
  transform().rotate(eng::Vec3(0, in.getAxis("Horizontal") * turnspeed * dt, 0));
  transform().translate(eng::Vec3(0, 0, in.getAxis("Vertical") * speed * dt));
}

}  // namespace game
