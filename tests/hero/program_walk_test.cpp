// The program itself, headless, with a replay in level 2 (which starts in the excavator): the
// swap button brings the robot, W held for 3 s walks it by the clip's travel, Space lifts it,
// and the robot's swap button turns it back into the excavator and the excavator's into the robot.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/core/reflect.h"

namespace {

namespace fs = std::filesystem;

// Every JSON document printed by --inspect, by "frame:object".
std::map<std::string, eng::Json> inspections(const std::string& text) {
  std::map<std::string, eng::Json> out;
  size_t i = 0;
  while ((i = text.find('{', i)) != std::string::npos) {
    int depth = 0;
    size_t j = i;
    for (; j < text.size(); ++j) {
      if (text[j] == '{') ++depth;
      if (text[j] == '}' && --depth == 0) break;
    }
    eng::Json doc = eng::Json::parse(text.substr(i, j - i + 1), nullptr, false);
    if (!doc.is_discarded() && doc.contains("object"))
      out[std::to_string(doc.value("frame", 0)) + ":" + doc["object"].value("name", "")] = doc["object"];
    i = j + 1;
  }
  return out;
}

TEST(ProgramWalk, ReplayWalksJumpsAndSwapsBothWays) {
  fs::path dir = fs::temp_directory_path() / ("robodig-walk-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "save");
  {
    std::ofstream r(dir / "walk.jsonl");
    r << R"({"frame": 3, "click": "Canvas/InstructionPanel/CloseButton"})"
      << "\n"
      << R"({"frame": 20, "click": "Canvas/SwapButton"})"
      << "\n"
      << R"({"frame": 130, "key": "W", "down": true})"
      << "\n"
      << R"({"frame": 310, "key": "W", "down": false})"
      << "\n";
    for (int f : {370, 373, 376}) {
      r << R"({"frame": )" << f << R"(, "key": "Space", "down": true})"
        << "\n";
      r << R"({"frame": )" << f + 1 << R"(, "key": "Space", "down": false})"
        << "\n";
    }
    r << R"({"frame": 460, "click": "Canvas/RobotPanel/PlayerControll/SwapButtonCar"})"
      << "\n"
      << R"({"frame": 600, "click": "Canvas/SwapButton"})"
      << "\n";
  }
  std::string cmd = std::string(ROBODIG_BINARY) + " --headless --fresh --no-sound --scene 3 --level 2 --pref level=2" +
                    " --frames 700 --save-dir " + (dir / "save").string() + " --replay " +
                    (dir / "walk.jsonl").string();
  for (const char* at : {"19:Player", "129:Player", "360:Player", "385:Player", "459:Player", "560:Player", "560:Tank",
                         "700:Player", "700:Tank"})
    cmd += std::string(" --inspect ") + at;
  cmd += " > " + (dir / "out.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "out.txt").rdbuf();
  std::stringstream text;
  text << std::ifstream(dir / "out.txt").rdbuf();
  auto got = inspections(text.str());
  auto active = [&](const std::string& k) { return got.at(k).value("active", true); };
  auto pos = [&](const std::string& k) {
    const eng::Json& p = got.at(k).at("position");
    return std::array<float, 3>{p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
  };
  ASSERT_EQ(got.size(), 9u) << text.str().substr(0, 2000);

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
  EXPECT_EQ(got.at("560:Tank").value("tag", ""), "Player");
  EXPECT_TRUE(active("700:Player"));
  EXPECT_EQ(got.at("700:Player").value("tag", ""), "Player");
  EXPECT_FALSE(active("700:Tank"));
  fs::remove_all(dir);
}

}  // namespace
