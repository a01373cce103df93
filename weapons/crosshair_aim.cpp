#include "weapons/crosshair_aim.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "state/indicator.h"

namespace game {

ENG_REGISTER(CrosshairAim);

bool CrosshairAim::aimPoint(eng::Vec3& out) {
  // The crosshair and the camera in use are looked up a few times a second, not every frame.
  if (!indicator_ || !camera_ || world().time().frameCount >= nextLookup_) {
    indicator_ = world().findObjectOfType<Indicator>();
    camera_ = eng::Camera::rendering(world());
    nextLookup_ = world().time().frameCount + 30;
  }
  Indicator* ind = indicator_.get();
  eng::Camera* cam = camera_.get();
  if (!ind || !cam) return false;
  const eng::Ray ray = cam->screenPointToRay(eng::Vec3{ind->focus.x, ind->focus.y, 0});
  const eng::Transform& root = *transform().root();
  eng::RaycastHit hit;
  out = eng::Physics::of(world()).raycastPast(ray.origin, ray.direction, hit, 2000, root) ? hit.point : ray.at(1000);
  return true;
}

void CrosshairAim::lateUpdate() {
  eng::Vec3 p;
  if (!aimPoint(p)) return;
  const eng::Vec3 dir = p - transform().position();
  if (glm::dot(dir, dir) < 1e-6f) return;
  const eng::Quat want = eng::lookRotation(dir);
  transform().setRotation(eng::slerp(transform().rotation(), want, turnSpeed * world().time().deltaTime));
}

void CrosshairAim::describe(eng::Describe<CrosshairAim>& d) { d.field("turnSpeed", &CrosshairAim::turnSpeed); }

}  // namespace game
