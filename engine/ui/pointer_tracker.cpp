/*
 * Compares this frame's touches with the positions kept in down_ from the last poll and reports
 * the differences as events. Poll once per frame, since each call replaces that memory.
 */
#include "engine/ui/pointer_tracker.h"

namespace eng {

std::vector<PointerEvent> PointerTracker::poll(const Input& input, float screenHeight) {
  std::vector<PointerEvent> out;
  std::map<int, Vec2> seen;
  for (const Touch& t : input.touches()) {
    Vec2 p{t.position.x, screenHeight - t.position.y};
    bool known = down_.count(t.fingerId) > 0;
    bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    if (!known)
      out.push_back({PointerEvent::Type::Down, t.fingerId, p});
    else if (down_[t.fingerId] != p)
      out.push_back({PointerEvent::Type::Move, t.fingerId, p});
    // Separate from the test above, so a touch first seen already ended yields Down and then Up.
    if (ended)
      out.push_back({PointerEvent::Type::Up, t.fingerId, p});
    else
      seen[t.fingerId] = p;
  }
  // A finger that vanished without an end (focus lost) is released where it was.
  for (auto& [id, p] : down_)
    if (!seen.count(id)) {
      bool reported = false;
      // A finger that ended normally is also absent from seen; its events in out prevent a second
      // Up.
      for (auto& e : out) reported |= e.finger == id;
      if (!reported) out.push_back({PointerEvent::Type::Up, id, p});
    }
  down_ = std::move(seen);
  return out;
}

}  // namespace eng
