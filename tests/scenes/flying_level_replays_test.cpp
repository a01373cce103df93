// The flying levels are won by their recorded replays (real input only: a click on the
// instruction panel, thrust, tilt and the missile button), run by the program itself headless,
// after at least a third of the clock and with the jet hit on the way, and end as the digest
// beside each replay says.
#include <gtest/gtest.h>

#include <string>

#include "tests/scenes/level_play.h"
#include "tests/scenes/replay_digest.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace {

class FlyingLevelReplay : public ::testing::TestWithParam<int> {};

// Whether the run won its level, and with no plane crash.
void expectWon(const eng::test::ProgramRun& run, int level) {
  ASSERT_EQ(run.status, 0) << run.output;
  int crashes = 0;
  for (const eng::Json& j : run.trace) {
    ASSERT_FALSE(j.is_discarded());
    if (j.value("type", "") == "log" && j.value("text", "") == "Plane Crash") crashes++;
  }
  EXPECT_EQ(eng::test::levelOutcome(run, level).result, "Won");
  EXPECT_EQ(crashes, 0);
}

int runSeconds(int level) { return eng::test::levelTimeSeconds(level) + 5; }

TEST_P(FlyingLevelReplay, IsWonByItsReplay) {
  const int level = GetParam();
  const std::string replay = "tests/scenes/replays/level" + std::to_string(level) + "_win.jsonl";
  const std::string args =
      "--scene 3 --level " + std::to_string(level) + " --replay " + replay + " --seconds " + std::to_string(runSeconds(level));
  const auto run = eng::test::runGame(args + eng::test::digestInspectArgs(runSeconds(level) * 60));
  expectWon(run, level);
  eng::test::expectWonByPlay(run, level);
  eng::test::expectSameDigest(replay, run, args);
}

// A recording made over the replay holds all that drove it (the panel's click too), so it
// wins as well.
TEST_P(FlyingLevelReplay, ARecordingMadeOverItWinsToo) {
  const int level = GetParam();
  const std::string replay = "tests/scenes/replays/level" + std::to_string(level) + "_win.jsonl";
  const std::string args = "--scene 3 --level " + std::to_string(level) + " --seconds " + std::to_string(runSeconds(level));
  eng::test::TempDir dir("robodig-rerecord");
  const std::string recorded = (dir / "again.jsonl").string();
  expectWon(eng::test::runGame(args + " --replay " + replay + " --record " + recorded), level);
  expectWon(eng::test::runGame(args + " --replay " + recorded), level);
}

INSTANTIATE_TEST_SUITE_P(Levels, FlyingLevelReplay, ::testing::Values(7, 8));

}  // namespace
