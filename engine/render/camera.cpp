/*
 * Picks cameras from a world and converts points between world, viewport and screen. The
 * conversions share the screen size held by Screen and the object's position and rotation, and
 * they clamp the field of view alike, so overlay marks and touch rays agree with the drawn
 * picture. Object scale plays no part.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/services/screen.h"

namespace eng {

namespace {

Vec3 cameraSpace(const Camera& c, Vec3 world) {
  const Transform& t = c.transform();
  return glm::inverse(t.rotation()) * (world - t.position());
}
}  // namespace

Camera* Camera::main(const World& world) {
  for (Camera* c : world.findObjectsOfType<Camera>())
    if (c->gameObject().compareTag("MainCamera")) return c;
  return nullptr;
}

Camera* Camera::rendering(const World& world) {
  Camera* best = nullptr;
  // The >= lets a later camera replace an earlier one of equal depth.
  for (Camera* c : world.findObjectsOfType<Camera>())
    if (!best || c->depth >= best->depth) best = c;
  return best;
}

void Camera::setScreenSize(int width, int height) {
  if (width <= 0 || height <= 0 || (width == Screen::width() && height == Screen::height())) return;
  Resolution r = Screen::currentResolution();
  Screen::set(width, height, r.refreshRate, Screen::dpi());
}

Vec2 Camera::screenSize() { return {float(std::max(Screen::width(), 1)), float(std::max(Screen::height(), 1))}; }

float Camera::aspect() const {
  Vec2 s = screenSize();
  return s.x / s.y;
}

Mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  // The translation applies first and the inverse rotation second, undoing the object's placement
  // in reverse order.
  Mat4 rot = glm::mat4_cast(glm::inverse(t.rotation()));
  return rot * glm::translate(Mat4(1), -t.position());
}

Mat4 Camera::projectionMatrix() const {
  // Keeps the planes apart and positive, since equal ones would divide by zero in the matrix: near
  // 0.3 with far 0.1 uses a far plane of 0.3003.
  float n = std::max(nearClipPlane, 1e-4f);
  float f = std::max(farClipPlane, n * 1.001f);
  return glm::perspectiveLH_NO(glm::radians(clamp(fieldOfView, 1e-3f, 179.9f)), aspect(), n, f);
}

// With a 90 degree field of view, a point 5 up and 10 ahead has ny = 0.5 and viewport y = 0.75,
// which is pixel 540 on a 720 high screen. The returned z is the unadjusted depth; callers must
// check its sign, because points behind the camera still get x and y, mirrored.
Vec3 Camera::worldToViewportPoint(Vec3 world) const {
  Vec3 c = cameraSpace(*this, world);
  float tanHalf = std::tan(clamp(fieldOfView, 1e-3f, 179.9f) * 0.5f * kDeg2Rad);
  // Points on the camera plane have no projection; keep them finite and far off screen.
  float z = std::abs(c.z) < 1e-6f ? (c.z < 0 ? -1e-6f : 1e-6f) : c.z;
  float nx = c.x / (z * tanHalf * aspect());
  float ny = c.y / (z * tanHalf);
  return {(nx + 1) * 0.5f, (ny + 1) * 0.5f, c.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
  Vec3 v = worldToViewportPoint(world);
  Vec2 gScreen = screenSize();
  return {v.x * gScreen.x, v.y * gScreen.y, v.z};
}

Ray Camera::screenPointToRay(Vec3 screen) const {
  float tanHalf = std::tan(clamp(fieldOfView, 1e-3f, 179.9f) * 0.5f * kDeg2Rad);
  Vec2 gScreen = screenSize();
  float nx = screen.x / gScreen.x * 2 - 1;
  float ny = screen.y / gScreen.y * 2 - 1;
  Vec3 local{nx * tanHalf * aspect(), ny * tanHalf, 1};
  const Transform& t = transform();
  Ray r;
  // local has z = 1, so scaling it by nearClipPlane puts the origin on the near plane. Only the
  // direction is normalized.
  r.origin = t.position() + t.rotation() * (local * nearClipPlane);
  r.direction = glm::normalize(t.rotation() * local);
  return r;
}

// Reverses worldToScreenPoint. screen.z is depth along the forward axis, not length along the ray,
// so pixels sharing one z lie on a plane facing the camera.
Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
  float tanHalf = std::tan(clamp(fieldOfView, 1e-3f, 179.9f) * 0.5f * kDeg2Rad);
  Vec2 gScreen = screenSize();
  float nx = screen.x / gScreen.x * 2 - 1;
  float ny = screen.y / gScreen.y * 2 - 1;
  Vec3 local{nx * tanHalf * aspect() * screen.z, ny * tanHalf * screen.z, screen.z};
  return transform().position() + transform().rotation() * local;
}

void Camera::describe(Describe<Camera>& d) {
  d.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClipPlane", &Camera::nearClipPlane)
      .field("farClipPlane", &Camera::farClipPlane)
      .field("depth", &Camera::depth)
      .field("backgroundColor", &Camera::backgroundColor)
      .property<bool>(
          "enabled", [](const Camera& c) { return c.enabled(); }, [](Camera& c, const bool& on) { c.setEnabled(on); });
}

ENG_REGISTER(Camera);

}  // namespace eng
