// The storm's lightning: every `thunderInterval` seconds of game time the object (a flash
// light, flickered by its own curve) hops to the next of its set positions, wrapping to the
// first after the last, and sounds its thunder source when it has one. The first hop goes to
// the second position; the first is reached again only after wrapping.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"

namespace game {

/// Hops a thunder flash between positions.
class ThunderControl : public eng::Behaviour {
 public:
  std::vector<eng::Ref<eng::Transform>> thunderPoses;  ///< the places a flash may stand; none: it stays put
  float lastThunderTime = 0;                           ///< game time of the last hop, seconds
  float thunderInterval = 10;                          ///< seconds between hops
  int idx = 0;                                         ///< index into thunderPoses of the current place

  void awake() override;
  void update() override;
  static void describe(eng::Describe<ThunderControl>& d);
};

}  // namespace game
