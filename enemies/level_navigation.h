// Bakes the navigation mesh of the level in play when its object group comes into play, so
// that the walkers of that level find their way over its own ground and round its obstacles
// (the level groups are inactive when the gameplay scene loads, so a bake at load would find
// no ground). One sits on the root of each level's enemy group.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"
#include "engine/scene/scene_settings.h"

namespace game {

/// Navigation mesh of the level in play.
class LevelNavigation : public eng::Behaviour {
 public:
  eng::NavigationSettings navigation{{0}, 0.7f, 2.5f, 40, 0.4f};  ///< walkable layers and the walkers' size

  void start() override;
  static void describe(eng::Describe<LevelNavigation>& d);
};

}  // namespace game
