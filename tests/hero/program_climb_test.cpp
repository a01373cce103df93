// The program itself, headless, with a replay of real input in level 1: W (and Left Shift to
// sprint) takes the robot to the tower in the gap of the low wall, E with W held grabs its
// ledge, E again pulls it up, and it stands on the top 6 m up.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_run.h"

namespace {

const eng::Json& heroCtrl(const eng::Json& object) {
  for (const eng::Json& c : object.at("components"))
    if (c.value("type", "") == "HeroCtrl") return c;
  static const eng::Json none = eng::Json::object();
  return none;
}

TEST(ProgramClimb, ReplayWalksToTheTowerClimbsItAndStandsOnTop) {
  const auto run = eng::test::runGame(
      "--scene 3 --level 1 --frames 420 --inspect 108:Player --inspect 199:Player --inspect 240:Player "
      "--inspect 420:Player",
      {R"({"frame": 3, "click": "Canvas/InstructionPanel/CloseButton"})", R"({"frame": 4, "key": "W", "down": true})",
       R"({"frame": 6, "key": "LeftShift", "down": true})", R"({"frame": 8, "key": "LeftShift", "down": false})",
       R"({"frame": 110, "key": "E", "down": true})", R"({"frame": 112, "key": "E", "down": false})",
       R"({"frame": 200, "key": "E", "down": true})", R"({"frame": 202, "key": "E", "down": false})",
       R"({"frame": 290, "key": "W", "down": false})"});
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_EQ(run.dumps.size(), 4u) << run.output.substr(0, 2000);
  auto y = [&](const char* k) { return run.object(k).at("position")[1].get<float>(); };
  auto z = [&](const char* k) { return run.object(k).at("position")[2].get<float>(); };
  auto field = [&](const char* k, const char* f) { return heroCtrl(run.object(k)).value(f, std::string()); };

  EXPECT_NEAR(y("108:Player"), 0, 0.1f) << "walked to the tower on the ground";
  EXPECT_GT(z("108:Player"), 9.f);
  EXPECT_EQ(field("199:Player", "baseState"), "Climb");
  EXPECT_EQ(field("199:Player", "climbState"), "Edge") << "hanging from the ledge";
  EXPECT_NEAR(y("199:Player"), 6 - 4.5f, 0.05f);
  EXPECT_EQ(field("240:Player", "climbState"), "Top") << "pulling up";
  EXPECT_EQ(field("420:Player", "baseState"), "Base");
  EXPECT_NEAR(y("420:Player"), 6, 0.1f) << "standing on the tower's top";
  EXPECT_GT(z("420:Player"), 11.5f) << "over its front edge";
}

}  // namespace
