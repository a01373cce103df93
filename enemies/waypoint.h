// A route marker that a level designer sees in the route view only: it hides its own model
// when the level starts.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace game {

/// Marker that hides itself in play.
class Waypoint : public eng::Component {
 public:
  void awake() override;
  static void describe(eng::Describe<Waypoint>& d);
};

}  // namespace game
