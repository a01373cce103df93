// The program itself, headless, with replays of real input only: in level 3 the robot walks
// into the river beside the bridge, swims across and walks out up the far bank's slipway; level 4's
// winning replay flies over the pit's high wall to the flooded pit, picks the injured worker up on
// its island, takes off again and delivers them at the medic tent, which wins the level.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

const eng::Json& component(const eng::Json& object, const char* type) {
  for (const eng::Json& c : object.at("components"))
    if (c.value("type", "") == type) return c;
  static const eng::Json none = eng::Json::object();
  return none;
}

/// Whether the robot's InjuredCivilian model is switched on (the dump leaves "active" out when on).
bool carriedShown(const eng::Json& object) {
  if (object.value("name", "") == "InjuredCivilian") return object.value("active", true);
  if (object.contains("children"))
    for (const eng::Json& c : object.at("children"))
      if (c.value("name", "") == "InjuredCivilian" || c.contains("children"))
        if (carriedShown(c)) return true;
  return false;
}

struct Pose {
  float x, y, z;
};

/// The robot's world position at `frame` (the dumps give it in the player rig's frame).
Pose robotAt(const eng::test::ProgramRun& run, int frame) {
  const std::string f = std::to_string(frame);
  const eng::Json& rig = run.object(f + ":PlayerRig");
  const eng::Json& p = run.object(f + ":Player").at("position");
  const float yaw = rig.at("rotation")[1].get<float>() * 3.14159265f / 180;
  const float lx = p[0].get<float>(), lz = p[2].get<float>();
  const eng::Json& r = rig.at("position");
  return {r[0].get<float>() + lx * std::cos(yaw) + lz * std::sin(yaw), r[1].get<float>() + p[1].get<float>(),
          r[2].get<float>() - lx * std::sin(yaw) + lz * std::cos(yaw)};
}

std::string inspectAt(const std::vector<int>& frames, const std::vector<std::string>& what) {
  std::string args;
  for (int f : frames)
    for (const std::string& w : what) args += " --inspect " + std::to_string(f) + ":" + w;
  return args;
}

TEST(ProgramSwimFly, LevelThreeRobotSwimsAcrossTheRiverBesideTheBridge) {
  // The swap button brings the robot; the camera is turned right to face the river and W held
  // walks the robot through the steps in the quay wall, down the slipway into the river (x 8.5
  // to 21.5, surface at 2.97 m), across and up the slipway on the far bank.
  const std::vector<std::string> replay = {
      R"({"frame":3,"pointer":"down","x":640.0,"y":190.0})", R"({"frame":4,"pointer":"up","x":640.0,"y":190.0})",
      R"({"frame":40,"pointer":"down","x":1190.0,"y":230.0})", R"({"frame":41,"pointer":"up","x":1190.0,"y":230.0})",
      R"({"frame":150,"axis":"Mouse X","value":1.0})",         R"({"frame":172,"axis":"Mouse X","value":0.0})",
      R"({"frame":190,"key":"W","down":true})"};
  const std::vector<int> frames = {800, 1100, 1500};
  const auto run = eng::test::runGame("--scene 3 --level 3 --pref level=3 --frames 1500" +
                                          inspectAt(frames, {"PlayerRig", "Player"}),
                                      replay);
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_EQ(run.dumps.size(), 2 * frames.size()) << run.output.substr(0, 2000);
  auto state = [&](int f) { return component(run.object(std::to_string(f) + ":Player"), "HeroCtrl").value("baseState", ""); };
  auto gravity = [&](int f) {
    return component(run.object(std::to_string(f) + ":Player"), "Rigidbody").value("useGravity", true);
  };

  const Pose bank = robotAt(run, 800), river = robotAt(run, 1100), across = robotAt(run, 1500);
  EXPECT_EQ(state(800), "Base");
  EXPECT_LT(bank.x, 6.f) << "still on the west bank";
  EXPECT_TRUE(std::abs(bank.z - 30) > 6) << "beside the bridge, not on it";
  EXPECT_EQ(state(1100), "Swim");
  EXPECT_FALSE(gravity(1100));
  EXPECT_GT(river.x, 8.5f);
  EXPECT_LT(river.x, 21.5f);
  EXPECT_LT(river.y, 1.97f) << "under the surface (2.97)";
  EXPECT_EQ(state(1500), "Base") << "out of the water";
  EXPECT_TRUE(gravity(1500));
  EXPECT_GT(across.x, 24.f) << "on the east bank";
  EXPECT_NEAR(across.y, 3, 0.1f) << "on the far bank's ground";
}

TEST(ProgramSwimFly, LevelFourWinningReplayFliesOverTheWallAndPerformsTheRescue) {
  const std::vector<int> frames = {1700, 1725, 1900, 2950};
  const auto run = eng::test::runGame("--scene 3 --level 4 --pref level=4 --frames 3000 --replay "
                                      "tests/scenes/replays/level4_win.jsonl" +
                                      inspectAt(frames, {"PlayerRig", "Player", "RescueTask", "LevelManager"}));
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_EQ(run.dumps.size(), 4 * frames.size()) << run.output.substr(0, 2000);
  auto hero = [&](int f) { return component(run.object(std::to_string(f) + ":Player"), "HeroCtrl"); };
  auto objectives = [&](int f) {
    return component(run.object(std::to_string(f) + ":LevelManager"), "LevelManager").value("Objectives", -1);
  };
  auto rescueChild = [&](int f, size_t i) { return run.object(std::to_string(f) + ":RescueTask").at("children").at(i); };
  // The pit's east wall stands at x = -11.5 (7 m high) between z 73.5 and 94.5: the site is
  // east of it, the flooded pit west.
  const Pose before = robotAt(run, 1700), after = robotAt(run, 1725);
  EXPECT_EQ(hero(1700).value("baseState", ""), "Fly");
  EXPECT_GT(before.x, -11.5f);
  EXPECT_LT(after.x, -11.5f);
  EXPECT_GT(std::min(before.z, after.z), 73.5f);
  EXPECT_LT(std::max(before.z, after.z), 94.5f);
  EXPECT_GT(std::min(before.y, after.y), 7.5f) << "over the wall, not through it";
  EXPECT_EQ(objectives(1700), 1) << "the guards are down; the rescue is left";

  EXPECT_TRUE(hero(1900).value("carrying", false));
  EXPECT_EQ(rescueChild(1900, 0).value("name", ""), "Survivor");
  EXPECT_FALSE(rescueChild(1900, 0).contains("children")) << "the worker left the island";
  EXPECT_TRUE(rescueChild(1900, 1).value("active", true)) << "the drop-off is shown";
  EXPECT_TRUE(carriedShown(run.object("1900:Player"))) << "the worker rides on the robot";

  EXPECT_FALSE(hero(2950).value("carrying", true));
  EXPECT_FALSE(carriedShown(run.object("2950:Player")));
  EXPECT_EQ(objectives(2950), 0);
  std::string result;
  for (const eng::Json& j : run.trace)
    if (j.value("type", "") == "level" && j.value("level", 0) == 4) result = j.value("result", "");
  EXPECT_EQ(result, "Won");
}

}  // namespace
