/*
 * Bakes the world's navigation mesh once at start from the listed layers and logs an error if the
 * bake fails.
 */
#include "enemies/level_navigation.h"

#include "engine/core/log.h"
#include "engine/nav/nav_mesh.h"

namespace game {

ENG_REGISTER(LevelNavigation);

void LevelNavigation::start() {
  uint32_t mask = 0;
  // Layers 0 and 3 give mask 9; numbers outside 0 to 31 are skipped, since they have no bit.
  for (int layer : navigation.layers)
    if (layer >= 0 && layer < 32) mask |= 1u << layer;
  if (mask == 0) return;
  const eng::Status s = eng::NavMesh::of(world()).bake(mask, navigation.agentRadius, navigation.agentHeight,
                                                       navigation.stepHeight, navigation.maxSlope);
  if (!s) eng::logError("LevelNavigation: navigation mesh of " + gameObject().name + ": " + s.error());
}

void LevelNavigation::describe(eng::Describe<LevelNavigation>& d) {
  d.field("navigation", &LevelNavigation::navigation);
}

}  // namespace game
