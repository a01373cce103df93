// --validate checks the animator controllers the shipped prefabs and scenes give their
// components against the names those components' code uses: a copy of the assets with one
// name taken out of one controller fails with that controller's file, the component that
// uses it and the name, and with nothing else.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "enemies/terrorist_animator_names.h"
#include "enemies/walker_contract.h"
#include "engine/core/reflect.h"
#include "engine/core/reflect_json.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/asset_validation.h"
#include "hero/hero_animator_names.h"

namespace {

namespace fs = std::filesystem;
using namespace game;

enum class Kind { Parameter, State, Tag };

// Takes `name` out of a controller the way a careless edit would: the parameter (and the
// transitions that test it), the state (and the transitions to and from it), or the tag
// (renamed).
void takeOut(eng::Json& ctl, Kind kind, const std::string& name) {
  auto eraseIf = [](eng::Json& list, auto pred) {
    for (size_t i = 0; i < list.size();)
      if (pred(list[i]))
        list.erase(i);
      else
        ++i;
  };
  if (kind == Kind::Parameter) eraseIf(ctl["parameters"], [&](const eng::Json& p) { return p["name"] == name; });
  for (eng::Json& layer : ctl["layers"]) {
    for (eng::Json& st : layer["states"])
      if (kind == Kind::Tag && st.value("tag", "") == name) st["tag"] = "Renamed";
    if (kind == Kind::State) eraseIf(layer["states"], [&](const eng::Json& st) { return st["name"] == name; });
    if (!layer.contains("transitions")) continue;
    eng::Json& ts = layer["transitions"];
    if (kind == Kind::State)
      eraseIf(ts, [&](const eng::Json& t) { return t.value("to", "") == name || t.value("from", "") == name; });
    if (kind == Kind::Parameter)
      eraseIf(ts, [&](const eng::Json& t) {
        for (const eng::Json& c : t.value("conditions", eng::Json::array()))
          if (c["parameter"] == name) return true;
        return false;
      });
  }
}

TEST(AnimatorNames, ValidateNamesTheControllerTheUserAndTheMissingName) {
  struct Case {
    const char* controller;
    Kind kind;
    std::string name;
    const char* user;  // "Class (role)" as the error names it
  };
  const Case cases[] = {
      {"anim/robot_base.json", Kind::Parameter, std::string(robot_anim::param::Balancing), "HeroCtrl (baseC)"},
      {"anim/robot_base.json", Kind::State, std::string(robot_anim::state::Kick2), "HeroCtrl (baseC)"},
      {"anim/robot_base.json", Kind::Tag, std::string(robot_anim::tag::Dance), "HeroCtrl (baseC)"},
      {"anim/robot_climb.json", Kind::Tag, std::string(robot_anim::tag::Pre), "HeroCtrl (climb)"},
      {"anim/robot_fly.json", Kind::Parameter, std::string(robot_anim::param::Jump), "HeroCtrl (fly)"},
      {"anim/enemy_robot.json", Kind::Parameter, std::string(walker::param::fire), "EnemyScript (newRobot)"},
      {"anim/terrorist.json", Kind::Parameter, std::string(terrorist_anim::isDie), "TerroristAttack (animator)"},
  };
  const fs::path shipped(ROBODIG_SOURCE_ASSETS);
  const fs::path copy = fs::temp_directory_path() / ("animator_names_" + std::to_string(std::random_device{}()));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.controller) + " without " + c.name);
    fs::remove_all(copy);
    fs::copy(shipped, copy, fs::copy_options::recursive);
    eng::Json ctl = eng::Json::parse(std::ifstream(shipped / c.controller));
    takeOut(ctl, c.kind, c.name);
    std::ofstream(copy / c.controller, std::ios::trunc) << ctl.dump(1);

    eng::AssetDatabase::setRoot(copy.string());
    const std::vector<std::string> errors = eng::validateAssets();
    eng::AssetDatabase::setRoot(ROBODIG_SOURCE_ASSETS);

    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    const std::string& e = errors[0];
    EXPECT_EQ(e.rfind(std::string(c.controller) + ": ", 0), 0u) << e;
    EXPECT_NE(e.find(c.user), std::string::npos) << e;
    EXPECT_NE(e.find("\"" + c.name + "\""), std::string::npos) << e;
  }
  fs::remove_all(copy);
}

}  // namespace
