#include "tests/support/world_fixture.h"

namespace eng::test {

World::World() {
  eng::resetProcess();
  eng::Log::setEcho(false);
  eng::Log::clear();
  world.setFrameTime(1.f / 60.f);
}

World::~World() {
  world.clear();
  eng::Log::setEcho(true);
}

GameObject& World::make(const std::string& name, Vec3 position, GameObject* parent) {
  GameObject& g = world.create(name, parent ? &parent->transform() : nullptr);
  g.transform().setPosition(position);
  return g;
}

void World::tapKey(Key k) {
  world.input().keyDown(k);
  world.step();
  world.input().keyUp(k);
}

}  // namespace eng::test
