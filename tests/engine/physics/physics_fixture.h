// Small scene builders for the physics tests: a World stepping one 0.02 s physics step per
// frame, with helpers for ground, boxes, spheres and a component that records contacts.
#pragma once

#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/world_fixture.h"

namespace eng::test {

/// Records every contact and trigger callback its object receives, as "kind:other" lines.
class ContactLog : public Component {
 public:
  std::vector<std::string> events;
  std::vector<Collision> collisions;
  void onCollisionEnter(const Collision& c) override { add("enter", c); }
  void onCollisionExit(const Collision& c) override { add("exit", c); }
  void onCollisionStay(const Collision&) override { ++stays; }
  void onTriggerStay(Collider&) override { ++triggerStays; }
  int stays = 0;
  int triggerStays = 0;
  void onTriggerEnter(Collider& c) override { events.push_back("tenter:" + c.gameObject().name); }
  void onTriggerExit(Collider& c) override { events.push_back("texit:" + c.gameObject().name); }
  int count(const std::string& e) const {
    int n = 0;
    for (auto& s : events) n += s == e;
    return n;
  }

 private:
  void add(const char* kind, const Collision& c) {
    events.push_back(std::string(kind) + ":" + c.gameObject->name);
    collisions.push_back(c);
  }
};

class PhysicsWorld : public World {
 protected:
  PhysicsWorld() { world.setFrameTime(0.02f); }
  Physics& physics() { return Physics::of(world); }

  BoxCollider& box(const std::string& name, Vec3 pos, Vec3 size, bool body = false) {
    GameObject& g = make(name, pos);
    auto* c = g.addComponent<BoxCollider>();
    c->setSize(size);
    if (body) g.addComponent<Rigidbody>();
    return *c;
  }
  SphereCollider& sphere(const std::string& name, Vec3 pos, float r, bool body = true) {
    GameObject& g = make(name, pos);
    auto* c = g.addComponent<SphereCollider>();
    c->setRadius(r);
    if (body) g.addComponent<Rigidbody>();
    return *c;
  }
  /// A 100 x 1 x 100 static slab whose top is at y = 0.
  BoxCollider& ground() { return box("Ground", {0, -0.5f, 0}, {100, 1, 100}); }
};

}  // namespace eng::test
