// The program itself, headless, with a replay of real input in level 1: W with A held (and
// Left Shift to sprint) takes the robot through the gate and left to the lookout tower beside
// the route, E with W held grabs its ledge, E again pulls it up, and it stands on the top 6 m
// up.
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
      "--scene 3 --level 1 --frames 530 --inspect 213:Player --inspect 304:Player --inspect 345:Player "
      "--inspect 525:Player",
      {R"({"frame": 3, "click": "Canvas/InstructionPanel/CloseButton"})", R"({"frame": 4, "key": "W", "down": true})",
       R"({"frame": 4, "key": "A", "down": true})", R"({"frame": 6, "key": "LeftShift", "down": true})",
       R"({"frame": 8, "key": "LeftShift", "down": false})", R"({"frame": 212, "key": "A", "down": false})",
       R"({"frame": 215, "key": "E", "down": true})", R"({"frame": 217, "key": "E", "down": false})",
       R"({"frame": 305, "key": "E", "down": true})", R"({"frame": 307, "key": "E", "down": false})",
       R"({"frame": 395, "key": "W", "down": false})"});
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_EQ(run.dumps.size(), 4u) << run.output.substr(0, 2000);
  auto y = [&](const char* k) { return run.object(k).at("position")[1].get<float>(); };
  auto x = [&](const char* k) { return run.object(k).at("position")[0].get<float>(); };
  auto z = [&](const char* k) { return run.object(k).at("position")[2].get<float>(); };
  auto field = [&](const char* k, const char* f) { return heroCtrl(run.object(k)).value(f, std::string()); };

  EXPECT_NEAR(y("213:Player"), 0, 0.1f) << "walked to the tower on the ground";
  EXPECT_GT(z("213:Player"), 24.f);
  EXPECT_LT(x("213:Player"), -6.f) << "the tower stands left of the way through the gate";
  EXPECT_EQ(field("304:Player", "baseState"), "Climb");
  EXPECT_EQ(field("304:Player", "climbState"), "Edge") << "hanging from the ledge";
  EXPECT_NEAR(y("304:Player"), 6 - 4.5f, 0.05f);
  EXPECT_EQ(field("345:Player", "climbState"), "Top") << "pulling up";
  EXPECT_EQ(field("525:Player", "baseState"), "Base");
  EXPECT_NEAR(y("525:Player"), 6, 0.1f) << "standing on the tower's top";
  EXPECT_GT(z("525:Player"), 25.5f) << "over its front edge";
}

}  // namespace
