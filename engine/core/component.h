// Base of every component on a game object: the data a designer sets plus the callbacks the
// World calls. Every callback is optional; the World calls a callback only on components
// whose class overrides it.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/object.h"

namespace eng {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;

/// Bit of each callback, for the World's dispatch lists.
enum class Callback : uint32_t {
  FixedUpdate = 1u << 0,
  Update = 1u << 1,
  LateUpdate = 1u << 2,
  OnGUI = 1u << 3,
  OnAnimatorMove = 1u << 4,
  OnAnimatorIK = 1u << 5,
  CollisionEnter = 1u << 6,
  CollisionExit = 1u << 7,
  TriggerEnter = 1u << 8,
  TriggerExit = 1u << 9,
  CollisionStay = 1u << 10,
  TriggerStay = 1u << 11,
};

/// A piece of data and behaviour on a GameObject.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  World& world() const;
  /// The owning object's tag and name, for convenience.
  const std::string& tag() const;
  bool compareTag(std::string_view t) const;

  /// Switching a component off stops its callbacks (and runs onDisable / onEnable).
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  /// Active object and enabled component.
  bool isActiveAndEnabled() const;
  bool isDestroyed() const { return destroyed_; }

  // Callbacks. Each default marks the callback as not overridden so the World stops calling it.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void fixedUpdate() { skip(Callback::FixedUpdate); }
  virtual void update() { skip(Callback::Update); }
  virtual void lateUpdate() { skip(Callback::LateUpdate); }
  virtual void onGUI() { skip(Callback::OnGUI); }
  virtual void onAnimatorMove() { skip(Callback::OnAnimatorMove); }
  virtual void onAnimatorIK(int /*layer*/) { skip(Callback::OnAnimatorIK); }
  virtual void onCollisionEnter(const Collision&) { skip(Callback::CollisionEnter); }
  virtual void onCollisionStay(const Collision&) { skip(Callback::CollisionStay); }
  virtual void onCollisionExit(const Collision&) { skip(Callback::CollisionExit); }
  virtual void onTriggerEnter(Collider&) { skip(Callback::TriggerEnter); }
  virtual void onTriggerStay(Collider&) { skip(Callback::TriggerStay); }
  virtual void onTriggerExit(Collider&) { skip(Callback::TriggerExit); }
  virtual void onDisable() {}
  virtual void onDestroy() {}

  /// True once the default (empty) version of the callback ran, i.e. it is not overridden.
  bool skips(Callback c) const { return (skipMask_ & uint32_t(c)) != 0; }

  /// A new T, already marked as skipping the per-frame callbacks its class leaves at their
  /// defaults (seen from its declarations), so no World lists it for them.
  template <class T>
  static std::unique_ptr<T> create() {
    auto c = std::make_unique<T>();
    c->skipMask_ |= defaultCallbacks<T>();
    return c;
  }

  /// Copies the engine-level state (enabled) from a template during instantiate.
  virtual void copyEngineState(const Component& from) { enabled_ = from.enabled_; }

 private:
  friend class GameObject;
  friend class World;
  void skip(Callback c) { skipMask_ |= uint32_t(c); }
  // The per-frame callbacks no class from Component down to T declares.
  template <class T>
  static constexpr uint32_t defaultCallbacks() {
    uint32_t m = 0;
    if constexpr (std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>)
      m |= uint32_t(Callback::FixedUpdate);
    if constexpr (std::is_same_v<decltype(&T::update), void (Component::*)()>) m |= uint32_t(Callback::Update);
    if constexpr (std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) m |= uint32_t(Callback::LateUpdate);
    if constexpr (std::is_same_v<decltype(&T::onGUI), void (Component::*)()>) m |= uint32_t(Callback::OnGUI);
    return m;
  }

  // Laid out to fill Object's tail and to end on a 4-byte field, so that a subclass's first
  // small field fills the rest of the last 8 bytes (these objects come by the thousand).
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // onEnable ran and onDisable has not
  bool destroyed_ = false;
  bool queued_ = false;  // waiting in the World's pending list
  uint8_t listed_ = 0;   // bit per World dispatch list the component is on
  GameObject* gameObject_ = nullptr;
  uint64_t order_ = 0;  // object creation order, then position on the object
  uint32_t skipMask_ = 0;
};

/// Any component, for designer references that accept every type.
using AnyComponent = Component;

}  // namespace eng
