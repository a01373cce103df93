// The program itself, headless, with a replay of real input in level 1: W (and Left Shift to
// sprint) takes the robot to the tower in the gap of the low wall, E with W held grabs its
// ledge, E again pulls it up, and it stands on the top 6 m up.
#include <gtest/gtest.h>
#include <unistd.h>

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

const eng::Json& heroCtrl(const eng::Json& object) {
  for (const eng::Json& c : object.at("components"))
    if (c.value("type", "") == "HeroCtrl") return c;
  static const eng::Json none = eng::Json::object();
  return none;
}

TEST(ProgramClimb, ReplayWalksToTheTowerClimbsItAndStandsOnTop) {
  fs::path dir = fs::temp_directory_path() / ("robodig-climb-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "save");
  {
    std::ofstream r(dir / "climb.jsonl");
    r << R"({"frame": 3, "click": "Canvas/InstructionPanel/CloseButton"})"
      << "\n"
      << R"({"frame": 4, "key": "W", "down": true})"
      << "\n"
      << R"({"frame": 6, "key": "LeftShift", "down": true})"
      << "\n"
      << R"({"frame": 8, "key": "LeftShift", "down": false})"
      << "\n"
      << R"({"frame": 110, "key": "E", "down": true})"
      << "\n"
      << R"({"frame": 112, "key": "E", "down": false})"
      << "\n"
      << R"({"frame": 200, "key": "E", "down": true})"
      << "\n"
      << R"({"frame": 202, "key": "E", "down": false})"
      << "\n"
      << R"({"frame": 290, "key": "W", "down": false})"
      << "\n";
  }
  std::string cmd = std::string(ROBODIG_BINARY) +
                    " --headless --fresh --no-sound --scene 3 --level 1 --frames 420 --save-dir " +
                    (dir / "save").string() + " --replay " + (dir / "climb.jsonl").string();
  for (const char* at : {"108:Player", "199:Player", "240:Player", "420:Player"})
    cmd += std::string(" --inspect ") + at;
  cmd += " > " + (dir / "out.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "out.txt").rdbuf();
  std::stringstream text;
  text << std::ifstream(dir / "out.txt").rdbuf();
  auto got = inspections(text.str());
  ASSERT_EQ(got.size(), 4u) << text.str().substr(0, 2000);
  auto y = [&](const std::string& k) { return got.at(k).at("position")[1].get<float>(); };
  auto z = [&](const std::string& k) { return got.at(k).at("position")[2].get<float>(); };
  auto field = [&](const std::string& k, const char* f) { return heroCtrl(got.at(k)).value(f, std::string()); };

  EXPECT_NEAR(y("108:Player"), 0, 0.1f) << "walked to the tower on the ground";
  EXPECT_GT(z("108:Player"), 9.f);
  EXPECT_EQ(field("199:Player", "baseState"), "Climb");
  EXPECT_EQ(field("199:Player", "climbState"), "Edge") << "hanging from the ledge";
  EXPECT_NEAR(y("199:Player"), 6 - 4.5f, 0.05f);
  EXPECT_EQ(field("240:Player", "climbState"), "Top") << "pulling up";
  EXPECT_EQ(field("420:Player", "baseState"), "Base");
  EXPECT_NEAR(y("420:Player"), 6, 0.1f) << "standing on the tower's top";
  EXPECT_GT(z("420:Player"), 11.5f) << "over its front edge";
  fs::remove_all(dir);
}

}  // namespace
