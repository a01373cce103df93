// The water volumes the robot is in. Each of the robot's colliders that overlaps a volume
// reports it (the body and the trigger volume both do), so a volume counts as entered on its
// first report and as left when its last report has gone; overlapping volumes are each
// counted once, and the surface is the highest top among them.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/physics/collider.h"

namespace game {

/// Bookkeeping of the water volumes (trigger colliders) the robot overlaps.
class WaterVolumes {
 public:
  /// One report of `volume` entering: true when the robot was not in it before.
  bool enter(eng::Collider& volume);
  /// One report of `volume` leaving: true when that was its last report (the robot is out of
  /// it). A leave without a matching entry is ignored (false).
  bool exit(eng::Collider& volume);
  /// No volume is held any more (destroyed volumes do not count).
  bool empty() const;
  /// Height of the highest surface (top of the world bounds) among the volumes held, m; 0 when none.
  float surface() const;
  /// Number of distinct volumes held.
  int count() const;

 private:
  struct Entry {
    eng::Ref<eng::Collider> volume;
    int reports = 0;  // reports of this volume not yet matched by a leave
  };
  std::vector<Entry> entries_;
};

}  // namespace game
