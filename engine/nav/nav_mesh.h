// The navigation mesh of one World, built from the static colliders on chosen layers, and
// the crowd that moves every NavMeshAgent over it each frame (after every update). The
// scene loader builds it at scene load from the scene's navigation settings; agents and
// game code query it for paths and nearest points.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/result.h"
#include "engine/core/world.h"

namespace eng {

class NavMeshAgent;
namespace detail {
struct NavMeshImpl;
}

/// Walkable surface of a scene and the crowd of agents on it.
class NavMesh final : public WorldModule {
 public:
  explicit NavMesh(World& world);
  ~NavMesh() override;

  /// The World's navigation mesh (empty until built).
  static NavMesh& of(World& world) { return world.module<NavMesh>(); }

  /// Builds the World's mesh from its static, solid colliders on `layerMask`, for agents of
  /// `agentRadius` and `agentHeight` metres. Replaces any earlier mesh; agents move over.
  static Status build(World& world, uint32_t layerMask, float agentRadius = 0.5f, float agentHeight = 2.f);
  /// The same, with the step height (metres) and steepest walkable slope (degrees).
  Status bake(uint32_t layerMask, float agentRadius = 0.5f, float agentHeight = 2.f, float maxClimb = 0.4f,
              float maxSlopeDegrees = 45.f);
  /// Drops the mesh (a scene without navigation); agents left on it stop until a new build.
  void clear();
  bool isBuilt() const;
  /// Polygons in the mesh (0 before a build).
  int polygonCount() const;

  /// Nearest point of the mesh within `range` metres of `p`.
  bool samplePosition(Vec3 p, Vec3& out, float range = 2.f) const;
  /// Corners of the shortest path from `from` to `to` (both snapped to the mesh); empty when
  /// either end is off the mesh. The last corner is the end point, or the nearest reachable.
  std::vector<Vec3> findPath(Vec3 from, Vec3 to) const;

  void onUpdate() override;

  // ---- used by NavMeshAgent ----
  void addAgent(NavMeshAgent& a);
  void removeAgent(NavMeshAgent& a);
  /// Puts an agent into the crowd where its object stands (logs when off the mesh).
  void attach(NavMeshAgent& a);
  detail::NavMeshImpl& impl() { return *impl_; }

 private:
  World& world_;
  std::unique_ptr<detail::NavMeshImpl> impl_;
  std::vector<NavMeshAgent*> agents_;
};

}  // namespace eng
