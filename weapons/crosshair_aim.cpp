#include "weapons/crosshair_aim.h"

#include <cstring>

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "state/indicator.h"

namespace game {

ENG_REGISTER(CrosshairAim);

namespace {
bool sameBits(const eng::Vec3& a, const eng::Vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

bool CrosshairAim::lookUp() {
  // The crosshair, the camera in use and the launcher's other mount are looked up a few times
  // a second, not every frame.
  if (!indicator_ || !camera_ || world().time().frameCount >= nextLookup_) {
    indicator_ = world().findObjectOfType<Indicator>();
    camera_ = eng::Camera::rendering(world());
    // The other mount of the same launcher, beside this one.
    peer_ = nullptr;
    if (eng::Transform* launcher = transform().parent())
      for (CrosshairAim* a : launcher->gameObject().getAllInChildren<CrosshairAim>())
        if (a != this) {
          peer_ = a;
          break;
        }
    nextLookup_ = world().time().frameCount + 30;
  }
  return indicator_ && camera_;
}

bool CrosshairAim::cast(const eng::Ray& ray, const eng::Transform& root, eng::Vec3& out) {
  eng::RaycastHit hit;
  out = eng::Physics::of(world()).raycastPast(ray.origin, ray.direction, hit, 2000, root) ? hit.point : ray.at(1000);
  return true;
}

bool CrosshairAim::aimPoint(eng::Vec3& out) {
  if (!lookUp()) return false;
  const eng::Ray ray = camera_->screenPointToRay(eng::Vec3{indicator_->focus.x, indicator_->focus.y, 0});
  return cast(ray, *transform().root(), out);
}

void CrosshairAim::lateUpdate() {
  if (!lookUp()) return;
  const eng::Ray ray = camera_->screenPointToRay(eng::Vec3{indicator_->focus.x, indicator_->focus.y, 0});
  const eng::Transform* root = transform().root();
  const int frame = world().time().frameCount;
  // The mounts of one form aim through the same crosshair in one late update: when another
  // mount has already cast this very ray this frame, its point is this one's too (only the
  // mounts turned since, and the aim looks past the form's own parts).
  const CrosshairAim* peer = peer_.get();
  if (peer && peer->last_.frame == frame && peer->last_.root == root && sameBits(peer->last_.ray.origin, ray.origin) &&
      sameBits(peer->last_.ray.direction, ray.direction)) {
    last_ = peer->last_;
  } else {
    last_ = {frame, root, ray, false, eng::Vec3{0}};
    last_.found = cast(ray, *root, last_.point);
  }
  if (!last_.found) return;
  const eng::Vec3 dir = last_.point - transform().position();
  if (glm::dot(dir, dir) < 1e-6f) return;
  const eng::Quat want = eng::lookRotation(dir);
  transform().setRotation(eng::slerp(transform().rotation(), want, turnSpeed * world().time().deltaTime));
}

void CrosshairAim::describe(eng::Describe<CrosshairAim>& d) { d.field("turnSpeed", &CrosshairAim::turnSpeed); }

}  // namespace game
