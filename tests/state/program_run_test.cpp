#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// The program itself, headless: level 2 is started from the command line, its instruction
// panel closed by a click, its objectives finished by the replay; the trace shows the result
// panel, and the reward and the unlocked level reach the save folder.
TEST(Program, HeadlessRunStartsLevelTwoAndTheTraceShowsTheResultPanel) {
  const auto run = eng::test::runGame("--scene 3 --level 2 --pref level=2 --frames 200",
                                      {R"({"frame": 3, "click": "Canvas/InstructionPanel/CloseButton"})",
                                       R"({"frame": 10, "set": "LevelManager.Objectives", "value": 0})",
                                       R"({"frame": 11, "call": "LevelManager.OnLevelCheck"})"});
  ASSERT_EQ(run.status, 0) << run.output;

  int shownAt = -1, firstLevel = -1, wonAt = -1;
  for (const eng::Json& j : run.trace) {
    if (j.value("type", "") == "level" && firstLevel < 0) firstLevel = j.value("level", 0);
    if (j.value("type", "") == "level" && j.value("result", "") == "Won") wonAt = j.value("frame", 0);
    if (j.value("type", "") == "log" && j.value("text", "") == "LevelManager: level 2 ended, showing LevelComplete")
      shownAt = j.value("frame", 0);
  }
  EXPECT_EQ(firstLevel, 2);
  EXPECT_EQ(wonAt, 11) << "the trace reports the win when the level is decided";
  // Decided at frame 11; the panel follows 2 s (120 frames) of game time later.
  EXPECT_GE(shownAt, 11 + 117);
  EXPECT_LE(shownAt, 11 + 122);

  std::ifstream prefs(run.save() / "prefs.json");
  ASSERT_TRUE(prefs) << "the reward was saved";
  eng::Json store = eng::Json::parse(prefs, nullptr, false);
  EXPECT_EQ(store["data"]["ints"]["level"], 3) << "level 3 unlocked";
  // 5 objectives and 119 s left (one tick ran behind the panel, none since).
  EXPECT_EQ(store["data"]["ints"]["coins"], 5000 + 3 * 119);
}

// The trace's "level" lines follow levels that run: none in a scene without a level manager,
// and after a reload none for the new manager before its level has started (it would read
// level 1, the default, for a frame).
TEST(Program, TheTraceWritesLevelLinesOnlyForLevelsThatRun) {
  struct Case {
    const char* name;
    std::string args;
    std::vector<std::string> replay;
    std::vector<std::string> levels;  // "level:result" of every level line, in order
  };
  const std::string close = R"({"frame": 3, "click": "Canvas/InstructionPanel/CloseButton"})";
  const std::string winAt10 = R"({"frame": 10, "set": "LevelManager.Objectives", "value": 0})";
  const std::string check = R"({"frame": 11, "call": "LevelManager.OnLevelCheck"})";
  const Case cases[] = {
      {"start scene", "--scene 0 --frames 60", {}, {}},
      {"main menu", "--scene 1 --frames 60", {}, {}},
      {"next level",
       "--scene 3 --level 2 --pref level=2 --frames 200",
       {close, winAt10, check, R"({"frame": 140, "call": "LevelManager.NextLevel"})"},
       {"2:", "2:Won", "3:"}},
      {"retry",
       "--scene 3 --level 2 --frames 200",
       {close, winAt10, check, R"({"frame": 140, "call": "LevelManager.RetryLevel"})"},
       {"2:", "2:Won", "2:"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = eng::test::runGame(c.args, c.replay);
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<std::string> levels;
    for (const eng::Json& j : run.trace)
      if (j.value("type", "") == "level")
        levels.push_back(std::to_string(j.value("level", 0)) + ":" + j.value("result", ""));
    EXPECT_EQ(levels, c.levels);
  }
}

}  // namespace
