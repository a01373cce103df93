// The flying levels are won by their recorded replays (real input only: a click on the
// instruction panel, thrust, tilt and the missile button), run by the program itself headless,
// and end as the digest beside each replay says.
#include <gtest/gtest.h>

#include <string>

#include "tests/scenes/replay_digest.h"
#include "tests/support/program_run.h"

namespace {

class FlyingLevelReplay : public ::testing::TestWithParam<int> {};

TEST_P(FlyingLevelReplay, IsWonByItsReplay) {
  const int level = GetParam();
  const std::string replay = "tests/scenes/replays/level" + std::to_string(level) + "_win.jsonl";
  const std::string args = "--scene 3 --level " + std::to_string(level) + " --replay " + replay + " --seconds 90";
  const auto run = eng::test::runGame(args + eng::test::digestInspectArgs(90 * 60));
  ASSERT_EQ(run.status, 0) << run.output;
  std::string result;
  int crashes = 0;
  for (const eng::Json& j : run.trace) {
    ASSERT_FALSE(j.is_discarded());
    if (j.value("type", "") == "level" && j.value("level", 0) == level) result = j.value("result", "");
    if (j.value("type", "") == "log" && j.value("text", "") == "Plane Crash") crashes++;
  }
  EXPECT_EQ(result, "Won");
  EXPECT_EQ(crashes, 0);
  eng::test::expectSameDigest(replay, run, args);
}

INSTANTIATE_TEST_SUITE_P(Levels, FlyingLevelReplay, ::testing::Values(7, 8));

}  // namespace
