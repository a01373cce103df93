/*
 * Each physics step moves the camera part of the way to a point behind the target, then turns it
 * to look ahead of the target.
 */
#include "vehicles/camera_smooth_follow.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace game {

ENG_REGISTER(CameraSmoothFollow);

void CameraSmoothFollow::awake() { myTransform = &transform(); }

void CameraSmoothFollow::fixedUpdate() {
  eng::Transform* t = Target.get();
  eng::Transform* me = myTransform.get();
  if (!t || !me) return;
  const eng::Vec3 target = t->position();
  // With Offset.y = 0.5 and Offset.z = 10 the camera aims for 10 m behind and 5 m above.
  const eng::Vec3 desired = target + (-t->forward() + t->up() * Offset.y) * Offset.z;
  const eng::Vec3 pos = me->position();
  const float d = glm::length(desired - pos);
  // At a 0.02 s step, 10 m of lag closes by a fifth; the cap prevents overshooting.
  me->setPosition(eng::lerp(pos, desired, std::min(1.f, d * world().time().fixedDeltaTime)));
  me->lookAt(target + t->forward() * Offset.x, {0, 1, 0});
}

void CameraSmoothFollow::describe(eng::Describe<CameraSmoothFollow>& d) {
  d.field("Target", &CameraSmoothFollow::Target)
      .field("Offset", &CameraSmoothFollow::Offset)
      .field("myTransform", &CameraSmoothFollow::myTransform);
}

}  // namespace game
