// Position, rotation and scale of a GameObject and its place in the hierarchy. Every object
// has exactly one, as its first component. World values are derived from the parent chain,
// scale included (non-uniform scale is honoured by the point transforms).
//
// A transform with a parent keeps its world position and rotation between reads (see the
// cached fields): they are worked out again when some transform has changed parent since,
// or when the versions along its chain add up differently (versions only grow).
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

template <class T>
class Describe;

enum class Space { Self, World };

/// Node of the scene hierarchy.
class Transform : public Component {
 public:
  Vec3 position() const;
  void setPosition(Vec3 p);
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p);
  Quat rotation() const;
  void setRotation(Quat q);
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q);
  /// As setLocalRotation, for a rotation already of unit length (an animation pose): it is
  /// taken as it is, not normalized again.
  void setLocalRotationUnit(Quat q) {
    localRotation_ = q;
    ++version_;
  }
  /// World Euler degrees, each in [0, 360).
  Vec3 eulerAngles() const;
  void setEulerAngles(Vec3 e) { setRotation(euler(e)); }
  /// Local Euler degrees, each in [0, 360).
  Vec3 localEulerAngles() const;
  void setLocalEulerAngles(Vec3 e) { setLocalRotation(euler(e)); }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s);
  /// Approximate world scale (product of the chain's scales).
  Vec3 lossyScale() const;

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  /// Turns the object so that its forward is `f`.
  void setForward(Vec3 f) { setRotation(lookRotation(f)); }

  /// Rotates by Euler degrees, about local axes (Self) or world axes (World).
  void rotate(Vec3 eulerDegrees, Space space = Space::Self);
  void rotate(Vec3 axis, float degrees, Space space = Space::Self);
  void rotateAround(Vec3 point, Vec3 axis, float degrees);
  /// Moves by `v`, given in local axes (Self) or world axes (World).
  void translate(Vec3 v, Space space = Space::Self);
  /// Turns the forward toward a world point.
  void lookAt(Vec3 target, Vec3 worldUp = {0, 1, 0});
  void lookAt(const Transform& target, Vec3 worldUp = {0, 1, 0}) { lookAt(target.position(), worldUp); }

  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 inverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }
  /// Like transformPoint without the translation (scale included).
  Vec3 transformVector(Vec3 local) const;
  Vec3 inverseTransformVector(Vec3 world) const;
  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

  Transform* parent() const { return parent_; }
  /// Re-parents; with `worldPositionStays` the world pose is kept.
  void setParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return int(children().size()); }
  Transform* child(int i) const { return children().at(size_t(i)); }
  const std::vector<Transform*>& children() const { return children_ ? *children_ : kNoChildren; }
  /// Descendant by a path of names ("a/b"), inactive ones included; nullptr if missing.
  Transform* find(std::string_view path) const;
  Transform* root();
  bool isChildOf(const Transform& other) const;
  int siblingIndex() const;
  void setSiblingIndex(int i);
  void detachChildren();

  /// Increases on every change of this node's local pose or parent.
  uint32_t version() const { return version_; }

  static void describe(Describe<Transform>& d);

 private:
  friend class GameObject;
  friend class World;
  uint32_t version_ = 0;  // first: it fills the end of Component's last 8 bytes
  // The world position and rotation as last worked out, for a transform with a parent. They
  // hold while no transform anywhere has changed parent since (hierarchyEpoch_) and the
  // versions along the chain from here up add up to the same: versions only ever grow, so a
  // change of this node or of one above it moves the sum.
  mutable uint32_t cachedEpoch_ = 0;  // 0: nothing kept
  mutable uint32_t cachedParts_ = 0;  // kCachedPosition, kCachedRotation
  mutable uint64_t cachedSum_ = 0;
  mutable Vec3 cachedPosition_{0};
  mutable Quat cachedRotation_{1, 0, 0, 0};
  static constexpr uint32_t kCachedPosition = 1, kCachedRotation = 2;
  static uint32_t hierarchyEpoch_;
  /// Whether `part` is kept for the chain as it stands; when the chain has changed, nothing
  /// is kept any more (and the new state is noted for what is kept next).
  bool cached(uint32_t part) const;
  /// Some transform's parent changed: every kept world pose is stale.
  static void hierarchyChanged() {
    if (++hierarchyEpoch_ == 0) hierarchyEpoch_ = 1;
  }
  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  Transform* parent_ = nullptr;
  // Most transforms are leaves: the list is made when the first child comes.
  std::unique_ptr<std::vector<Transform*>> children_;
  static const std::vector<Transform*> kNoChildren;
  std::vector<Transform*>& kids() {
    if (!children_) children_ = std::make_unique<std::vector<Transform*>>();
    return *children_;
  }
};

}  // namespace eng
