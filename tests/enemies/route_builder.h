// A patrol route built in code for the enemy tests: a "Route" object with one child point per
// position, in order, as a level file lays one out.
#pragma once

#include <string>
#include <vector>

#include "enemies/patrol_route.h"
#include "engine/core/world.h"

namespace game::test {

inline PatrolRoute& makeRoute(eng::World& world, const std::vector<eng::Vec3>& points, bool pingPong = false) {
  eng::GameObject& r = world.create("Route");
  PatrolRoute* pr = r.addComponent<PatrolRoute>();
  pr->pingPong = pingPong;
  for (size_t i = 0; i < points.size(); ++i) {
    eng::GameObject& p = world.create("P" + std::to_string(i), &r.transform());
    p.transform().setPosition(points[i]);
    pr->patrolPoints.emplace_back(p.addComponent<PatrolPoint>());
  }
  return *pr;
}

}  // namespace game::test
