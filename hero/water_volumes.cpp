/*
 * Keeps one entry per water collider with a count of its reports, so enter and exit return true
 * only on the first and the last. Destroyed colliders may leave dead entries, which count and
 * surface skip and the next enter removes.
 */
#include "hero/water_volumes.h"

#include <algorithm>

namespace game {

bool WaterVolumes::enter(eng::Collider& volume) {
  std::erase_if(entries_, [](const Entry& e) { return !e.volume; });
  for (Entry& e : entries_)
    if (e.volume.get() == &volume) return ++e.reports == 1;
  entries_.push_back({&volume, 1});
  return true;
}

bool WaterVolumes::exit(eng::Collider& volume) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->volume.get() != &volume) continue;
    if (--it->reports > 0) return false;
    entries_.erase(it);
    return true;
  }
  return false;
}

bool WaterVolumes::empty() const { return count() == 0; }

int WaterVolumes::count() const {
  return int(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return bool(e.volume); }));
}

float WaterVolumes::surface() const {
  bool any = false;
  float top = 0;
  for (const Entry& e : entries_) {
    if (!e.volume) continue;
    const float y = e.volume->bounds().max().y;
    // The first live volume sets the height outright, so a surface at -3 does not lose to the
    // initial 0.
    top = any ? std::max(top, y) : y;
    any = true;
  }
  return top;
}

}  // namespace game
