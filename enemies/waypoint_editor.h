// A designer's marker: a coloured 3 m disc drawn at its place in the route view (F3 or
// --show-routes); it has no effect in play.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace game {

/// Route-view marker.
class WaypointEditor : public eng::Behaviour {
 public:
  eng::Color col{1, 1, 1, 1};  ///< marker colour

  void onGUI() override;
  static void describe(eng::Describe<WaypointEditor>& d);
};

}  // namespace game
