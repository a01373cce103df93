// A patrol route: the ordered points (child objects with PatrolPoint) that patrol trucks,
// boats and helicopters follow, as a closed loop or, with pingPong, out to the last point and
// back. It finds where a new follower should start and offers the level designer's tools to
// add and remove points; with the route view on (F3, or --show-routes) it draws itself.
#pragma once

#include <vector>

#include "enemies/patrol_point.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace game {

/// An ordered chain of patrol points.
class PatrolRoute : public eng::Behaviour {
 public:
  bool pingPong = false;                            ///< run back and forth instead of looping
  std::vector<eng::Ref<PatrolPoint>> patrolPoints;  ///< the points in travel order
  eng::Color WaypointsColor{1, 0, 0, 1};            ///< colour of the point markers in the route view
  bool drawGizmos = true;                           ///< draw this route in the route view

  /// Adds `go` to the route's followers.
  void Register(eng::GameObject* go);
  /// Removes `go` from the route's followers.
  void UnRegister(eng::GameObject* go);
  /// Index of the point a follower standing at `pos` should head for first; 0 when empty.
  int GetClosestPatrolPoint(eng::Vec3 pos);
  /// Index of `p` in patrolPoints, or -1.
  int GetIndexOfPatrolPoint(const PatrolPoint* p) const;
  /// Designer tool: a new point named "PatrolPoint<index>" under the route, placed between
  /// its neighbours (or beyond an end of a ping-pong route) and inserted at `index`. A
  /// negative index is refused (null).
  eng::GameObject* InsertPatrolPointAt(int index);
  /// Designer tool: takes the point at `index` out of the list and destroys its object now.
  void RemovePatrolPointAt(int index);

  const std::vector<eng::Ref<eng::GameObject>>& patrollers() const { return activePatrollers; }
  /// Whether the route view is shown (every route draws itself in the overlay then).
  static bool& showRoutes();

  void update() override;
  void onGUI() override;
  static void describe(eng::Describe<PatrolRoute>& d);

 private:
  std::vector<eng::Ref<eng::GameObject>> activePatrollers;
};

}  // namespace game
