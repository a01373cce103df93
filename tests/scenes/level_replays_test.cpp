// Every level of the gameplay scene is won by playing it: a replay of recorded input only
// (pointer, keys, buttons; no field set or method called) is played headless and the trace
// must report the level won, after at least a third of the level's clock and with the player
// hurt on the way (a win that takes play, not a rush). A replay that no longer wins means the fight changed; one whose
// end state (trace and --inspect dumps) differs from the digest beside it means the game
// played differently.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/scenes/level_play.h"
#include "tests/scenes/replay_digest.h"
#include "tests/support/program_run.h"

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
  int events = 0, lastFrame = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    eng::Json j = eng::Json::parse(line, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << line;
    EXPECT_FALSE(j.contains("set") || j.contains("call") || j.contains("click")) << "input only: " << line;
    lastFrame = std::max(lastFrame, j.value("frame", 0));
    events++;
  }
  EXPECT_GT(events, 2);
  // Long fights run five seconds past their last input, for the result to be decided.
  const int frames = std::max(3000, lastFrame + 300);
  const std::string args = "--scene 3 --level " + std::to_string(level) + " --pref level=" + std::to_string(level) +
                           " --frames " + std::to_string(frames) + " --replay " + replay.string();
  const auto run = eng::test::runGame(args + eng::test::digestInspectArgs(frames));
  ASSERT_EQ(run.status, 0) << run.output;
  eng::test::expectWonByPlay(run, level);
  eng::test::expectSameDigest(replay.string(), run, args);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelReplay, ::testing::Values(1, 2, 3, 4, 5, 6));

}  // namespace
