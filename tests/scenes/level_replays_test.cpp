// Every level of the gameplay scene is won by playing it: a replay of recorded input only
// (pointer, keys, buttons; no field set or method called) is played headless and the trace
// must report the level won. A replay that no longer wins means the fight changed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/reflect.h"

namespace {

namespace fs = std::filesystem;

class LevelReplay : public ::testing::TestWithParam<int> {};

TEST_P(LevelReplay, IsWonByItsRecordedInput) {
  const int level = GetParam();
  const fs::path replay = fs::path("tests/scenes/replays") / ("level" + std::to_string(level) + "_win.jsonl");
  if (!fs::exists(replay))
    GTEST_SKIP() << "no winning replay recorded for level " << level << " yet (" << replay << ")";
  std::ifstream in(replay);
  ASSERT_TRUE(in) << replay;
  int events = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    eng::Json j = eng::Json::parse(line, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << line;
    EXPECT_FALSE(j.contains("set") || j.contains("call") || j.contains("click")) << "input only: " << line;
    events++;
  }
  EXPECT_GT(events, 2);
  const fs::path dir =
      fs::temp_directory_path() / ("robodig-replay-" + std::to_string(::getpid()) + "-" + std::to_string(level));
  fs::remove_all(dir);
  fs::create_directories(dir / "save");
  const std::string cmd = std::string(ROBODIG_BINARY) + " --headless --fresh --no-sound --scene 3 --level " +
                          std::to_string(level) + " --pref level=" + std::to_string(level) +
                          " --frames 3000 --save-dir " + (dir / "save").string() + " --replay " + replay.string() +
                          " --trace " + (dir / "trace.jsonl").string() + " > " + (dir / "out.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "out.txt").rdbuf();
  std::string result;
  std::ifstream trace(dir / "trace.jsonl");
  for (std::string line; std::getline(trace, line);) {
    eng::Json j = eng::Json::parse(line, nullptr, false);
    if (!j.is_discarded() && j.value("type", "") == "level" && j.value("level", 0) == level)
      result = j.value("result", "");
  }
  EXPECT_EQ(result, "Won") << "level " << level;
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelReplay, ::testing::Values(1, 2, 3, 4, 5, 6));

}  // namespace
