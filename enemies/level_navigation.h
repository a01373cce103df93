// Re-bakes the scene's navigation mesh when a level's object group comes into play, so that
// the walkers of that level find their way over its own ground and round its obstacles (the
// level groups are inactive when the scene loads and its mesh is first built). One sits on
// the root of each level's enemy group.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace game {

/// Navigation mesh of the level in play.
class LevelNavigation : public eng::Behaviour {
 public:
  void start() override;
  static void describe(eng::Describe<LevelNavigation>& d);
};

}  // namespace game
