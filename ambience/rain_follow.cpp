/*
 * Copies the main camera's position, raised by a fixed height, to this object each frame.
 */
#include "ambience/rain_follow.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace game {

ENG_REGISTER(RainFollow);

void RainFollow::awake() {
  // Looked up once, here; while camTrans is empty, update leaves the object where it is.
  if (eng::Camera* cam = eng::Camera::main(world())) camTrans = &cam->transform();
}

void RainFollow::update() {
  if (eng::Transform* cam = camTrans.get()) transform().setPosition(cam->position() + eng::Vec3(0, 50, 0));
}

void RainFollow::describe(eng::Describe<RainFollow>& d) { d.field("camTrans", &RainFollow::camTrans); }

}  // namespace game
