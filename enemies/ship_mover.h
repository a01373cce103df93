// The settings of a ship that would sail a chain of way points (a root object whose children
// are the points); a level's ships carry it as data, and it moves nothing itself.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/nav/nav_mesh_agent.h"

namespace game {

/// Way-point data of a ship.
class ShipMover : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> wayRoot;  ///< object whose children are the way points
  int targetDistance = 15;            ///< arrival distance at a way point, m

  static void describe(eng::Describe<ShipMover>& d);

 private:
  eng::Ref<eng::NavMeshAgent> nMA;
  std::vector<eng::Ref<eng::Transform>> wayPointsTran;
  int idx = 0, idx1 = 0;
};

}  // namespace game
