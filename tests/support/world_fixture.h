// The test fixture every engine and game test builds on: a headless World at 1/60 s frames
// with a fixed seed, a clean process (process-wide state reset), captured log lines and
// helpers to make objects, press keys and step time.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/process.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "tests/support/temp_dir.h"

namespace eng::test {

/// Headless World fixture. Use it as `using MyTest = eng::test::World; TEST_F(MyTest, ...)`.
class World : public ::testing::Test {
 protected:
  World();
  ~World() override;

  /// A new object at `position`, optionally under `parent`.
  GameObject& make(const std::string& name = "GameObject", Vec3 position = {0, 0, 0}, GameObject* parent = nullptr);
  /// A new object carrying one component of type T; returns the component.
  template <class T>
  T& makeWith(const std::string& name = "GameObject", Vec3 position = {0, 0, 0}) {
    return *make(name, position).addComponent<T>();
  }

  /// Key held from the next frame on.
  void pressKey(Key k) { world.input().keyDown(k); }
  void releaseKey(Key k) { world.input().keyUp(k); }
  /// Down in the next frame, up in the one after.
  void tapKey(Key k);

  void step(int frames = 1) { world.stepFrames(frames); }
  void stepSeconds(float seconds) { world.stepSeconds(seconds); }

  /// True when a log line equal to `text` was written during this test.
  bool logged(const std::string& text) const { return eng::Log::contains(text); }
  int loggedCount(const std::string& text) const { return eng::Log::count(text); }

  eng::World world{12345};
  /// This test's own temporary folder (its XDG data and config homes live inside).
  TempDir home_{"robodig-test"};  ///< the save and settings folders
};

}  // namespace eng::test
