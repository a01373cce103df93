// Values the physics module hands to game code: contact reports (Collision, ContactPoint),
// query hits (RaycastHit), world-space boxes (Bounds) and the force modes. Components receive
// them in their contact callbacks and from Physics queries.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

/// How Rigidbody::addForce reads its vector.
enum class ForceMode {
  Force,          ///< newtons, spread over the step (mass counts)
  Impulse,        ///< newton-seconds, at once (mass counts)
  Acceleration,   ///< metres per second squared, spread over the step (mass ignored)
  VelocityChange  ///< metres per second, at once (mass ignored)
};

/// Whether a query reports trigger colliders.
enum class QueryTriggers { Ignore, Collide };

/// Axis-aligned box in world space.
struct Bounds {
  Vec3 center{0};  ///< metres
  Vec3 size{0};    ///< metres, full extent per axis
  Vec3 min() const { return center - size * 0.5f; }
  Vec3 max() const { return center + size * 0.5f; }
  Vec3 extents() const { return size * 0.5f; }
  bool contains(Vec3 p) const;
  static Bounds fromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, hi - lo}; }
};

/// One point of a contact, seen from the component that receives it.
struct ContactPoint {
  Vec3 point{0};         ///< world position, metres
  Vec3 normal{0};        ///< unit vector from the other collider toward this one
  float separation = 0;  ///< metres; negative while the two overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

/// A contact between two colliders, as delivered to onCollisionEnter/Stay/Exit. Pointers are
/// valid for the length of the callback.
struct Collision {
  Collider* collider = nullptr;      ///< the other collider
  GameObject* gameObject = nullptr;  ///< the other collider's object
  Rigidbody* rigidbody = nullptr;    ///< the other collider's body, or nullptr when static
  Transform* transform = nullptr;    ///< the other body's transform, or the collider's when static
  Vec3 relativeVelocity{0};          ///< other minus this, metres per second
  std::vector<ContactPoint> contacts;
};

/// What a query hit. Pointers are valid until the scene changes; use them at once.
struct RaycastHit {
  Vec3 point{0};       ///< world position of the hit, metres
  Vec3 normal{0};      ///< surface normal at the hit
  float distance = 0;  ///< metres from the query's origin along its direction
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  ///< the collider's body, or nullptr when static
  Transform* transform = nullptr;  ///< the body's transform, or the collider's when static
};

}  // namespace eng
