// The army in the running game: an excavator that sits still at the start of the yard level
// or the stronghold level is shot at and hurt by the nests, turrets and trucks around it
// (before them, an idle player was never hurt there).
#include <gtest/gtest.h>

#include "tests/support/program_run.h"

namespace {

class IdleUnderFire : public ::testing::TestWithParam<int> {};

TEST_P(IdleUnderFire, AnExcavatorStandingStillIsHurt) {
  const int level = GetParam();
  // Only the instruction panel is closed; then nothing is touched for 30 seconds.
  const auto run = eng::test::runGame("--scene 3 --level " + std::to_string(level) + " --pref level=" +
                                          std::to_string(level) + " --frames 1810 --inspect 1800:LevelManager",
                                      {R"({"frame":3,"pointer":"down","x":640.0,"y":190.0})",
                                       R"({"frame":4,"pointer":"up","x":640.0,"y":190.0})"});
  ASSERT_EQ(run.status, 0) << run.output;
  const float health = run.dump("1800:LevelManager").at("process").at("GameManager").at("playerhealthamount").get<float>();
  EXPECT_LT(health, 0.9f) << "level " << level;
}

INSTANTIATE_TEST_SUITE_P(GroundLevels, IdleUnderFire, ::testing::Values(5, 6));

}  // namespace
