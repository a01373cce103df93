// The flying levels are won by their recorded replays (real input only: a tap on the
// instruction panel, thrust, tilt and the missile button), run by the program itself headless,
// after at least a third of the clock and with the jet hit on the way, and end as the digest
// beside each replay says; flying on with the triggers held wins nothing.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/scenes/level_play.h"
#include "tests/scenes/replay_digest.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace {

// A flying level and how long its runs last: past its replay's win and the result panel.
struct FlyingLevel {
  int level;
  int seconds;
};

void PrintTo(const FlyingLevel& l, std::ostream* os) { *os << "level " << l.level << ", " << l.seconds << " s"; }

class FlyingLevelReplay : public ::testing::TestWithParam<FlyingLevel> {};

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

TEST_P(FlyingLevelReplay, IsWonByItsReplay) {
  const auto [level, seconds] = GetParam();
  const std::string replay = "tests/scenes/replays/level" + std::to_string(level) + "_win.jsonl";
  const std::string args =
      "--scene 3 --level " + std::to_string(level) + " --replay " + replay + " --seconds " + std::to_string(seconds);
  const auto run = eng::test::runGame(args + eng::test::digestInspectArgs(seconds * 60));
  expectWon(run, level);
  eng::test::expectWonByPlay(run, level);
  eng::test::expectSameDigest(replay, run, args);
}

// A recording made over the replay holds all that drove it (the panel's click too), so it
// wins as well.
TEST_P(FlyingLevelReplay, ARecordingMadeOverItWinsToo) {
  const auto [level, seconds] = GetParam();
  const std::string replay = "tests/scenes/replays/level" + std::to_string(level) + "_win.jsonl";
  const std::string args = "--scene 3 --level " + std::to_string(level) + " --seconds " + std::to_string(seconds);
  eng::test::TempDir dir("robodig-rerecord");
  const std::string recorded = (dir / "again.jsonl").string();
  expectWon(eng::test::runGame(args + " --replay " + replay + " --record " + recorded), level);
  expectWon(eng::test::runGame(args + " --replay " + recorded), level);
}

// The panel closed by a tap, as a player does; then the replay's own input. (A jet left on the
// runway coming under fire is one of the level-play table's rows.)
std::vector<std::string> afterThePanel(std::vector<std::string> input) {
  const std::vector<std::string> close = eng::test::closePanelLines();
  input.insert(input.begin(), close.begin(), close.end());
  return input;
}

// No target lies on the runway's line: full thrust with the guns and missiles held, straight
// off the runway or after a climb-out, never wins (the jet crashes or the clock runs out).
TEST_P(FlyingLevelReplay, ThrustAndHeldTriggersDoNotWin) {
  const int level = GetParam().level;
  const std::vector<std::string> held = {R"({"frame":5,"key":"W","down":true})",
                                         R"({"frame":5,"key":"Mouse0","down":true})",
                                         R"({"frame":5,"key":"Mouse1","down":true})"};
  std::vector<std::string> climbed = held;
  climbed.insert(climbed.end(), {R"({"frame":60,"accel":[0,-0.25,-1]})", R"({"frame":130,"accel":[0,0.05,-1]})",
                                 R"({"frame":200,"accel":[0,0,-1]})"});
  for (const auto& input : {held, climbed}) {
    const auto run = eng::test::runGame("--scene 3 --level " + std::to_string(level) + " --seconds 280", afterThePanel(input));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(eng::test::levelOutcome(run, level).result, "Loose") << "level " << level << " after " << input.size() << " inputs";
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, FlyingLevelReplay, ::testing::Values(FlyingLevel{7, 100}, FlyingLevel{8, 215}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace
