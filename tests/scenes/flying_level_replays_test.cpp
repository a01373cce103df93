// The flying levels are won by their recorded replays (real input only: a click on the
// instruction panel, thrust, tilt and the missile button), run by the program itself headless.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/reflect.h"

namespace {

namespace fs = std::filesystem;

class FlyingLevelReplay : public ::testing::TestWithParam<int> {};

TEST_P(FlyingLevelReplay, IsWonByItsReplay) {
  const int level = GetParam();
  fs::path dir =
      fs::temp_directory_path() / ("robodig-fly-" + std::to_string(::getpid()) + "-" + std::to_string(level));
  fs::remove_all(dir);
  fs::create_directories(dir / "save");
  const std::string replay = "tests/scenes/replays/level" + std::to_string(level) + "_win.jsonl";
  std::string cmd = std::string(ROBODIG_BINARY) + " --headless --fresh --no-sound --scene 3 --level " +
                    std::to_string(level) + " --save-dir " + (dir / "save").string() + " --replay " + replay +
                    " --seconds 90 --trace " + (dir / "trace.jsonl").string() + " > " + (dir / "out.txt").string() +
                    " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "out.txt").rdbuf();
  std::string result;
  int crashes = 0;
  std::ifstream in(dir / "trace.jsonl");
  for (std::string line; std::getline(in, line);) {
    eng::Json j = eng::Json::parse(line, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << line;
    if (j.value("type", "") == "level" && j.value("level", 0) == level) result = j.value("result", "");
    if (j.value("type", "") == "log" && j.value("text", "") == "Plane Crash") crashes++;
  }
  EXPECT_EQ(result, "Won");
  EXPECT_EQ(crashes, 0);
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Levels, FlyingLevelReplay, ::testing::Values(7, 8));

}  // namespace
