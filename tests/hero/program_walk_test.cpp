// The program itself, headless, with a replay in level 2 (which starts in the excavator): the
// swap button brings the robot, W held for 3 s walks it by the clip's travel, Space lifts it,
// and the robot's swap button turns it back into the excavator and the excavator's into the robot.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

TEST(ProgramWalk, ReplayWalksJumpsAndSwapsBothWays) {
  std::vector<std::string> replay = {R"({"frame": 3, "click": "Canvas/InstructionPanel/CloseButton"})",
                                     R"({"frame": 20, "click": "Canvas/SwapButton"})",
                                     R"({"frame": 130, "key": "W", "down": true})",
                                     R"({"frame": 310, "key": "W", "down": false})"};
  for (int f : {370, 373, 376}) {
    replay.push_back(R"({"frame": )" + std::to_string(f) + R"(, "key": "Space", "down": true})");
    replay.push_back(R"({"frame": )" + std::to_string(f + 1) + R"(, "key": "Space", "down": false})");
  }
  replay.push_back(R"({"frame": 460, "click": "Canvas/RobotPanel/PlayerControll/SwapButtonCar"})");
  replay.push_back(R"({"frame": 600, "click": "Canvas/SwapButton"})");
  std::string args = "--scene 3 --level 2 --pref level=2 --frames 700";
  for (const char* at : {"19:Player", "129:Player", "360:Player", "385:Player", "459:Player", "560:Player", "560:Tank",
                         "700:Player", "700:Tank"})
    args += std::string(" --inspect ") + at;
  const auto run = eng::test::runGame(args, replay);
  ASSERT_EQ(run.status, 0) << run.output;
  auto active = [&](const char* k) { return run.object(k).value("active", true); };
  auto pos = [&](const char* k) {
    const eng::Json& p = run.object(k).at("position");
    return std::array<float, 3>{p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
  };
  ASSERT_EQ(run.dumps.size(), 9u) << run.output.substr(0, 2000);

  EXPECT_FALSE(active("19:Player")) << "level 2 starts in the excavator";
  EXPECT_TRUE(active("129:Player"));
  // W held 3 s: clip travel 1.5 m/s x animSpeed 1.2 x moveSpeed 1.5, less the axis ramp.
  auto a = pos("129:Player"), b = pos("360:Player");
  const float walked = std::hypot(b[0] - a[0], b[2] - a[2]);
  EXPECT_GT(walked, 0.8f * 1.5f * 1.2f * 1.5f * 3);
  EXPECT_LT(walked, 1.15f * 1.5f * 1.2f * 1.5f * 3);
  EXPECT_GT(pos("385:Player")[1], pos("360:Player")[1] + 0.3f) << "Space lifts the robot";
  EXPECT_NEAR(pos("459:Player")[1], pos("360:Player")[1], 0.05f) << "and it lands again";

  EXPECT_FALSE(active("560:Player"));
  EXPECT_TRUE(active("560:Tank"));
  EXPECT_EQ(run.object("560:Tank").value("tag", ""), "Player");
  EXPECT_TRUE(active("700:Player"));
  EXPECT_EQ(run.object("700:Player").value("tag", ""), "Player");
  EXPECT_FALSE(active("700:Tank"));
}

}  // namespace
