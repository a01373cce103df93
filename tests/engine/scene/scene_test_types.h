// Components and a temporary assets folder shared by the scene tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"
#include "tests/support/temp_dir.h"
#include "tests/support/world_fixture.h"

namespace scenetest {

enum class Mood { Calm, Angry };

struct Stats {
  int level = 1;
  float weight = 0;
  static void describe(eng::Describe<Stats>& d);
};

/// A loaded-once asset kind whose loader counts its calls.
struct Tune {
  std::string text;
  static int loads;
};

/// Carries one field of every kind a scene file can set.
struct Probe : eng::Behaviour {
  float speed = 1;
  int count = 0;
  bool flag = false;
  std::string label;
  eng::Vec3 offset{0};
  eng::Quat turn{1, 0, 0, 0};
  eng::Color tint{1, 1, 1, 1};
  Mood mood = Mood::Calm;
  Stats stats;
  std::vector<int> numbers;
  eng::Ref<eng::GameObject> target;
  eng::Ref<eng::Transform> anchor;
  eng::Ref<struct Buddy> buddy;
  std::vector<eng::Ref<eng::GameObject>> group;
  eng::Asset<Tune> tune;

  // What awake and onEnable saw: every field is set before either runs.
  float speedAtAwake = -1;
  int buddyValueAtAwake = -1;
  static std::vector<std::string>* events;
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  static void describe(eng::Describe<Probe>& d);
};

struct Buddy : eng::Component {
  int value = 0;
  static void describe(eng::Describe<Buddy>& d);
};

/// A component with a field named like the entry's own key.
struct Shape : eng::Component {
  std::string type = "box";
  static void describe(eng::Describe<Shape>& d);
};

/// Temporary assets folder: files are written with `write` and the AssetDatabase points at
/// it for the test's length.
class Assets : public eng::test::World {
 protected:
  Assets();
  ~Assets() override;
  void write(const std::string& assetPath, const std::string& text);
  void remove(const std::string& assetPath);
  eng::test::TempDir tmp_{"robodig-scene"};
  std::filesystem::path dir = tmp_.path();
};

}  // namespace scenetest
