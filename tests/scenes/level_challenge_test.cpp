// The levels ask for play: on every level a player who closes the mission panel and stands
// still is found and hurt (ground levels within 30 s, the jet levels within 20 s; on the yard
// and the stronghold, with their nests, turrets and trucks, by more than a tenth), and neither
// holding every forward and fire key to the end of the clock nor random input wins. Each run is
// the program itself, headless, with a replay of real input only.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/scenes/level_play.h"
#include "tests/support/program_run.h"

namespace {

const std::vector<std::string> kClosePanel = eng::test::closePanelLines();

std::string levelArgs(int level) {
  return "--scene 3 --level " + std::to_string(level) + " --pref level=" + std::to_string(level);
}

std::string keyLine(int frame, const std::string& key, bool down) {
  return "{\"frame\":" + std::to_string(frame) + ",\"key\":\"" + key + "\",\"down\":" + (down ? "true" : "false") + "}";
}

std::string resultOf(const eng::test::ProgramRun& run, int level) { return eng::test::levelOutcome(run, level).result; }

struct IdleCase {
  int level;
  int seconds;         // the player must be hurt within this long after the panel closes
  float below = 1.0f;  // and be left with less health than this
};

class IdlePlayer : public ::testing::TestWithParam<IdleCase> {};

TEST_P(IdlePlayer, IsFoundAndHurt) {
  const auto [level, seconds, below] = GetParam();
  const int frame = 5 + seconds * 60;
  const auto run = eng::test::runGame(levelArgs(level) + " --frames " + std::to_string(frame + 2) + " --inspect 5:LevelManager --inspect " +
                                          std::to_string(frame) + ":LevelManager",
                                      kClosePanel);
  ASSERT_EQ(run.status, 0) << run.output;
  auto health = [&](int at) { return eng::test::playerHealth(run.dump(std::to_string(at) + ":LevelManager")); };
  EXPECT_GT(health(5), 0.99f) << "level " << level << " starts hurt";
  EXPECT_LT(health(frame), health(5)) << "level " << level << ": nobody hurt a player standing still for " << seconds << " s";
  EXPECT_LT(health(frame), below) << "level " << level;
  EXPECT_NE(resultOf(run, level), "Won");
}

INSTANTIATE_TEST_SUITE_P(Levels, IdlePlayer,
                         ::testing::Values(IdleCase{1, 30}, IdleCase{2, 30}, IdleCase{3, 30}, IdleCase{4, 30},
                                           IdleCase{5, 30, 0.9f}, IdleCase{6, 30, 0.9f}, IdleCase{7, 20}, IdleCase{8, 20}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

class NaivePlay : public ::testing::TestWithParam<int> {};

// Forward, both guns and the missiles held from the start to past the end of the clock.
TEST_P(NaivePlay, HoldingForwardAndFireDoesNotWin) {
  const int level = GetParam();
  const int end = 60 * (eng::test::levelTimeSeconds(level) + 2);
  std::vector<std::string> replay = kClosePanel;
  for (const char* key : {"W", "F", "B", "Mouse1"}) replay.push_back(keyLine(10, key, true));
  const auto run = eng::test::runGame(levelArgs(level) + " --frames " + std::to_string(end), replay);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(resultOf(run, level), "Won") << "level " << level << " falls to holding forward and fire";
}

// Keys pressed and released at random (a fixed seed per level, so a failure repeats).
TEST_P(NaivePlay, RandomInputDoesNotWin) {
  const int level = GetParam();
  const int end = 60 * (eng::test::levelTimeSeconds(level) + 2);
  const std::vector<std::string> keys = {"W", "A", "S", "D", "F", "B", "Space", "E", "T", "G", "X", "Mouse1"};
  std::mt19937 random(static_cast<std::uint32_t>(1000 + level));
  std::vector<std::string> replay = kClosePanel;
  std::vector<bool> held(keys.size(), false);
  for (int frame = 10; frame < end; frame += 15 + static_cast<int>(random() % 45)) {
    const std::size_t k = random() % keys.size();
    held[k] = !held[k];
    replay.push_back(keyLine(frame, keys[k], held[k]));
  }
  const auto run = eng::test::runGame(levelArgs(level) + " --frames " + std::to_string(end), replay);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(resultOf(run, level), "Won") << "level " << level << " falls to random input";
}

INSTANTIATE_TEST_SUITE_P(Levels, NaivePlay, ::testing::Range(1, 9));

}  // namespace
