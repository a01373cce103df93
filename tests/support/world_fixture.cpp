#include "tests/support/world_fixture.h"

#include <cstdlib>
#include <filesystem>

namespace eng::test {

World::World() {
  // Every test gets empty save and settings folders of its own, so nothing a test saves
  // reaches the player's real files or the next test.
  ::setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
  eng::resetProcess();
  eng::Log::setEcho(false);
  eng::Log::clear();
  world.setFrameTime(1.f / 60.f);
}

World::~World() {
  world.clear();
  eng::resetProcess();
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
