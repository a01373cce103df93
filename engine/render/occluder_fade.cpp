#include "engine/render/occluder_fade.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/services/application.h"

namespace eng {

namespace {

// Half the size of a primitive along its own axes, before scale (the sizes MeshRenderer's
// Primitive lists).
Vec3 halfExtents(Primitive p) {
  switch (p) {
    case Primitive::Capsule:
    case Primitive::Cylinder:
    case Primitive::Tube:
      return {0.5f, 1.f, 0.5f};
    default:
      return {0.5f, 0.5f, 0.5f};
  }
}

// True when the segment a..b passes through the box of half size `h` about the origin.
bool segmentCutsBox(Vec3 a, Vec3 b, Vec3 h) {
  const Vec3 d = b - a;
  float t0 = 0, t1 = 1;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-8f) {
      if (a[i] < -h[i] || a[i] > h[i]) return false;
      continue;
    }
    float n = (-h[i] - a[i]) / d[i], f = (h[i] - a[i]) / d[i];
    if (n > f) std::swap(n, f);
    t0 = std::max(t0, n);
    t1 = std::min(t1, f);
    if (t0 > t1) return false;
  }
  return true;
}

// Distance from p to the segment a..b.
float distanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
  const Vec3 d = b - a;
  const float len2 = glm::dot(d, d);
  const float t = len2 > 0 ? std::clamp(glm::dot(p - a, d) / len2, 0.f, 1.f) : 0.f;
  return glm::distance(p, a + d * t);
}

}  // namespace

bool OccluderFade::kept(const Transform& t) const {
  for (const Transform* n = &t; n; n = n->parent()) {
    if (target && n == target.get()) return true;
    for (const std::string& tag : keepTags)
      if (n->gameObject().compareTag(tag)) return true;
  }
  return false;
}

bool OccluderFade::hides(const MeshRenderer& r, Vec3 eye, Vec3 aim) const {
  if (r.mesh == Primitive::Heightfield || r.mesh == Primitive::Plane || r.water) return false;
  if (r.alpha < 1 || r.color.a < 1) return false;
  const Mat4 m = r.transform().localToWorldMatrix();
  const Vec3 scale(glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2])));
  const Vec3 half = halfExtents(r.mesh);
  // Far from the line by more than its whole size: not in the way (most meshes stop here).
  if (distanceToSegment(Vec3(m[3]), eye, aim) > glm::length(half * scale) + radius) return false;
  if (scale.x < 1e-6f || scale.y < 1e-6f || scale.z < 1e-6f) return false;
  const Mat4 inv = glm::inverse(m);
  const Vec3 a(inv * Vec4(eye, 1)), b(inv * Vec4(aim, 1));
  if (!segmentCutsBox(a, b, half + Vec3(radius) / scale)) return false;
  return !kept(r.transform());
}

Vec3 OccluderFade::aimPoint() const {
  if (!target) return {};
  Vec3 lo(1e30f), hi(-1e30f);
  bool any = false;
  for (const MeshRenderer* r : target->gameObject().getAllInChildren<MeshRenderer>()) {
    if (r->mesh == Primitive::Heightfield || r->mesh == Primitive::Plane) continue;
    const Mat4 m = r->transform().localToWorldMatrix();
    // The world box of the mesh's box: its centre plus the absolute axes times the half size.
    const Vec3 h = halfExtents(r->mesh);
    Vec3 reach(0);
    for (int i = 0; i < 3; ++i) reach += glm::abs(Vec3(m[i])) * h[i];
    lo = glm::min(lo, Vec3(m[3]) - reach);
    hi = glm::max(hi, Vec3(m[3]) + reach);
    any = true;
  }
  return any ? (lo + hi) * 0.5f : target->position();
}

float OccluderFade::seeThrough(const MeshRenderer& r) const {
  if (amount_.empty()) return 0;
  auto it = amount_.find(r.id());
  return it == amount_.end() ? 0.f : it->second * (1 - std::clamp(opacity, 0.f, 1.f));
}

const OccluderFade* OccluderFade::forCamera(const Camera* cam) {
  if (!cam) return nullptr;
  const OccluderFade* f = cam->gameObject().get<OccluderFade>();
  return f && f->enabled() ? f : nullptr;
}

void OccluderFade::lateUpdate() {
  // Only what is drawn fades: a run without a window spends nothing on it.
  if (Application::isHeadless()) return;
  const float step = fadeTime > 0 ? world().time().unscaledDeltaTime / fadeTime : 1.f;
  std::unordered_map<ObjectId, float> next;
  if (target && target->gameObject().activeInHierarchy()) {
    const Vec3 eye = transform().position(), aim = aimPoint();
    for (MeshRenderer* r : world().findObjectsOfType<MeshRenderer>())
      if (hides(*r, eye, aim)) {
        auto it = amount_.find(r->id());
        next[r->id()] = std::min(1.f, (it == amount_.end() ? 0.f : it->second) + step);
      }
  }
  // What no longer hides the target fades back in.
  for (const auto& [id, a] : amount_)
    if (!next.count(id) && a - step > 0) next[id] = a - step;
  amount_ = std::move(next);
}

void OccluderFade::describe(Describe<OccluderFade>& d) {
  d.field("target", &OccluderFade::target)
      .field("radius", &OccluderFade::radius)
      .field("opacity", &OccluderFade::opacity)
      .field("fadeTime", &OccluderFade::fadeTime)
      .field("keepTags", &OccluderFade::keepTags);
}

ENG_REGISTER(OccluderFade);

}  // namespace eng
