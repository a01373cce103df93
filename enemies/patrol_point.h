// One point of a patrol route: a child object of the route whose world position is captured
// when it is created and again whenever the route looks for a follower's closest point.
// Followers read the captured position, not the live node.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace game {

/// A route point.
class PatrolPoint : public eng::Component {
 public:
  eng::Vec3 position{0};  ///< captured world position, metres

  void awake() override;
  static void describe(eng::Describe<PatrolPoint>& d);
};

}  // namespace game
