// A character that walks the navigation mesh: it is given a destination, steers round
// obstacles and other agents at its speed, and moves its object (and so its kinematic body)
// every frame. Enemy components set its speed and destination and stop and resume it.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

template <class T>
class Describe;
class NavMesh;

/// Walker on the World's NavMesh.
class NavMeshAgent final : public Component {
 public:
  float speed = 3.5f;          ///< top speed, metres per second
  float angularSpeed = 120;    ///< turning speed, degrees per second
  float acceleration = 8;      ///< metres per second squared
  float stoppingDistance = 0;  ///< metres short of the destination where it halts
  float radius = 0.5f;         ///< metres, for steering round others
  float height = 2;            ///< metres
  float baseOffset = 0;        ///< metres from the mesh up to the object's origin
  bool updateRotation = true;  ///< turn the object to face its motion

  /// Sets where to go; false when no point of the mesh lies near it.
  bool setDestination(Vec3 target);
  Vec3 destination() const { return destination_; }
  bool hasDestination() const { return hasDestination_; }
  /// A stopped agent holds still and keeps its destination; resuming walks on.
  bool isStopped() const { return stopped_; }
  void setIsStopped(bool stopped);
  void stop() { setIsStopped(true); }
  void resume() { setIsStopped(false); }
  /// Metres left along the path (0 without a destination).
  float remainingDistance() const;
  /// Current velocity, metres per second.
  Vec3 velocity() const;
  /// True while the agent stands on the mesh.
  bool isOnNavMesh() const { return index_ >= 0; }
  /// Moves the agent to `p` at once (snapped to the mesh).
  bool warp(Vec3 p);

  void onEnable() override;
  void onDisable() override;
  ~NavMeshAgent() override;

  static void describe(Describe<NavMeshAgent>& d);

 private:
  friend class NavMesh;
  struct NearestPoint {
    uint32_t ref = 0;  ///< polygon of the mesh
    Vec3 at{0};
  };
  /// Where the agent stands on the mesh (its object's position less the base offset off it).
  Vec3 standingPoint() const;
  /// Hands the destination to the crowd; `known`: its mesh point, already looked up.
  void applyTarget(const NearestPoint* known = nullptr);
  NavMesh* nav_ = nullptr;
  int index_ = -1;           ///< crowd slot
  uint32_t written_ = 0;     ///< transform version after our last move
  Vec3 writtenPosition_{0};  ///< where our last move put the object
  Vec3 destination_{0};
  Vec3 target_{0};  ///< destination snapped to the mesh
  bool hasDestination_ = false;
  bool stopped_ = false;
  bool arrived_ = false;
};

}  // namespace eng
