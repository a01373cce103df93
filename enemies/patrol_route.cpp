/*
 * Keeps an ordered list of points and a list of followers, answers where a follower should join,
 * edits the points and draws the route over the screen. Followers read patrolPoints themselves,
 * and GetClosestPatrolPoint refreshes the captured positions they steer by. Whether routes are
 * drawn is one flag shared through the process object, flipped in update and read in onGUI.
 * Entries of patrolPoints can be empty, so they need a test before they are followed.
 */
#include "enemies/patrol_route.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/process.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/gui.h"

namespace game {

ENG_REGISTER(PatrolRoute);

namespace {
struct RouteView {
  bool shown = false;
  int toggledAtFrame = -1;  // every route sees the key; the first one of a frame flips the view
};
RouteView& view() { return eng::processObject<RouteView>(); }

// Gives the live position, not the captured one, and needs a filled reference.
eng::Vec3 at(const eng::Ref<PatrolPoint>& p) { return p->transform().position(); }
}  // namespace

bool& PatrolRoute::showRoutes() { return view().shown; }

void PatrolRoute::Register(eng::GameObject* go) {
  if (go) activePatrollers.emplace_back(go);
}

void PatrolRoute::UnRegister(eng::GameObject* go) {
  std::erase_if(activePatrollers, [&](const eng::Ref<eng::GameObject>& r) { return r.get() == go; });
}

int PatrolRoute::GetClosestPatrolPoint(eng::Vec3 pos) {
  const int n = int(patrolPoints.size());
  if (n == 0) return 0;
  int closest = 0;
  float best = 0;
  bool any = false;
  for (int i = 0; i < n; ++i) {
    PatrolPoint* p = patrolPoints[size_t(i)].get();
    if (!p) continue;
    p->position = p->transform().position();
    const eng::Vec3 d = p->position - pos;
    const float sq = glm::dot(d, d);
    // On a tie the lower index stays.
    if (!any || sq < best) {
      best = sq;
      closest = i;
      any = true;
    }
  }
  // The last point of a ping-pong route has no segment onward to compare with.
  if (pingPong && closest >= n - 1) return closest;
  const int next = (closest + 1) % n;
  PatrolPoint* a = patrolPoints[size_t(closest)].get();
  PatrolPoint* b = patrolPoints[size_t(next)].get();
  if (!a || !b) return closest;
  // Compares the way from the closest point to the next with the way from the follower to the
  // closest. With the points at x 0 and 10, a follower at 4 would have to turn back: the angle is
  // 180, so it heads for the next. From -4 the angle is 0 and it takes the closest.
  return eng::angle(b->position - a->position, a->position - pos) > 120 ? next : closest;
}

int PatrolRoute::GetIndexOfPatrolPoint(const PatrolPoint* p) const {
  for (size_t i = 0; i < patrolPoints.size(); ++i)
    if (p && patrolPoints[i].get() == p) return int(i);
  return -1;
}

eng::GameObject* PatrolRoute::InsertPatrolPointAt(int index) {
  if (index < 0) {
    eng::logError("PatrolRoute '" + gameObject().name + "': no point can be inserted at index " +
                  std::to_string(index));
    return nullptr;
  }
  // Empty entries go first, because the placing below follows neighbours unchecked; index then
  // counts in the shortened list.
  std::erase_if(patrolPoints, [](const eng::Ref<PatrolPoint>& p) { return !p; });
  const int n = int(patrolPoints.size());
  eng::GameObject& go = world().create("PatrolPoint" + std::to_string(index), &transform());
  int slot = 0;
  if (n == 0) {
    go.transform().setLocalPosition(eng::Vec3(0));
  } else if (pingPong && n > 1 && (index <= 0 || index >= n)) {
    if (index == 0) {
      // Mirrors the neighbour through the end: points at x 0 and 10 put the new one at -10.
      go.transform().setPosition(2.f * at(patrolPoints[0]) - at(patrolPoints[1]));
    } else {
      go.transform().setPosition(2.f * at(patrolPoints[size_t(n - 1)]) - at(patrolPoints[size_t(n - 2)]));
    }
    slot = std::min(index, n);  // an index past the end appends
  } else {
    // A loop wraps the index: with 4 points, index 4 gives slot 0, so the new point lies halfway
    // between the last and the first and becomes the first in the list.
    slot = index % n;
    const int prev = slot == 0 ? n - 1 : slot - 1;
    go.transform().setPosition(0.5f * (at(patrolPoints[size_t(prev)]) + at(patrolPoints[size_t(slot)])));
  }
  // The point captures its position when its component arrives, so it is placed first.
  PatrolPoint* p = go.addComponent<PatrolPoint>();
  patrolPoints.insert(patrolPoints.begin() + slot, eng::Ref<PatrolPoint>(p));
  return &go;
}

void PatrolRoute::RemovePatrolPointAt(int index) {
  if (index < 0 || index >= int(patrolPoints.size())) {
    eng::logError("PatrolRoute '" + gameObject().name + "': no point at index " + std::to_string(index) + " to remove");
    return;
  }
  // This copy keeps the point reachable after erase has removed the list's own reference.
  eng::Ref<PatrolPoint> p = patrolPoints[size_t(index)];
  patrolPoints.erase(patrolPoints.begin() + index);
  if (p) world().destroyImmediate(p->gameObject());
}

void PatrolRoute::update() {
  RouteView& v = view();
  const int frame = world().time().frameCount;
  if (world().input().getKeyDown(eng::Key::F3) && v.toggledAtFrame != frame) {
    v.shown = !v.shown;
    v.toggledAtFrame = frame;
  }
}

void PatrolRoute::onGUI() {
  if (!view().shown || !drawGizmos || patrolPoints.empty()) return;
  eng::Camera* cam = eng::Camera::main(world());
  if (!cam) return;
  eng::Gui& gui = eng::Gui::of(world());
  const float h = eng::Camera::screenSize().y;
  // Screen points have their origin bottom-left; the overlay's is top-left.
  auto screen = [&](eng::Vec3 p, eng::Vec3& out) {
    out = cam->worldToScreenPoint(p);
    out.y = h - out.y;
    return out.z > 0;
  };
  const int count = int(patrolPoints.size());
  const int n = pingPong ? count - 1 : count;
  const eng::Color line{0.5f, 0.5f, 1, 1};
  // With a single ping-pong point n is 0; max still lets its marker be drawn.
  for (int i = 0; i < std::max(n, 1) && i < count; ++i) {
    if (!patrolPoints[size_t(i)]) break;
    const eng::Vec3 a = at(patrolPoints[size_t(i)]);
    eng::Vec3 sa;
    const bool aOn = screen(a, sa);
    if (i < n && patrolPoints[size_t((i + 1) % count)]) {
      eng::Vec3 sb;
      if (aOn && screen(at(patrolPoints[size_t((i + 1) % count)]), sb)) {
        const float len = glm::length(eng::Vec2(sb - sa));
        // One dot about every 6 pixels, so 300 pixels give 50 steps. The lower bound keeps the
        // division by dots from being by zero, the upper one limits the drawing on very long
        // segments.
        const int dots = std::clamp(int(len / 6), 1, 400);
        for (int k = 0; k <= dots; ++k) {
          const eng::Vec3 q = sa + (sb - sa) * (float(k) / float(dots));
          gui.drawRect({q.x - 1.5f, q.y - 1.5f, 3, 3}, line);
        }
      }
    }
    if (!aOn) continue;
    // The marker's size follows a 3 m sphere at the point's distance.
    eng::Vec3 edge;
    screen(a + cam->transform().right() * 3.f, edge);
    // The bounds keep far markers visible and stop near ones from filling the screen.
    const float r = std::clamp(glm::length(eng::Vec2(edge - sa)), 4.f, 60.f);
    const eng::Color ring = WaypointsColor;
    gui.drawRect({sa.x - r, sa.y - r, 2 * r, 2}, ring);
    gui.drawRect({sa.x - r, sa.y + r - 2, 2 * r, 2}, ring);
    gui.drawRect({sa.x - r, sa.y - r, 2, 2 * r}, ring);
    gui.drawRect({sa.x + r - 2, sa.y - r, 2, 2 * r}, ring);
    gui.drawRect({sa.x - 3, sa.y - 3, 6, 6}, line);
    gui.label({sa.x + 4, sa.y - r - 18, 120, 18}, gameObject().name + " " + std::to_string(i));
  }
}

void PatrolRoute::describe(eng::Describe<PatrolRoute>& d) {
  d.field("pingPong", &PatrolRoute::pingPong)
      .field("patrolPoints", &PatrolRoute::patrolPoints)
      .field("WaypointsColor", &PatrolRoute::WaypointsColor)
      .field("drawGizmos", &PatrolRoute::drawGizmos)
      .field("activePatrollers", &PatrolRoute::activePatrollers)
      .method("InsertPatrolPointAt", &PatrolRoute::InsertPatrolPointAt)
      .method("RemovePatrolPointAt", &PatrolRoute::RemovePatrolPointAt);
}

}  // namespace game
