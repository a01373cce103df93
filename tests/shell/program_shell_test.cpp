#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/lines.h"
#include "tests/support/program_run.h"

namespace {

using eng::test::ProgramRun;

// Runs the program headless with a replay given as its text.
ProgramRun runProgram(const std::string& replay, const std::string& args) {
  std::vector<std::string> lines;
  for (std::string_view l : eng::splitLines(replay))
    if (!l.empty()) lines.emplace_back(l);
  ProgramRun r = eng::test::runGame(args, lines);
  EXPECT_EQ(r.status, 0) << r.output;
  return r;
}

std::vector<std::string> scenes(const ProgramRun& r) {
  std::vector<std::string> v;
  for (const eng::Json& j : r.trace)
    if (j.value("type", "") == "scene") v.push_back(j.value("name", ""));
  return v;
}

// The player's road with real input only: a tap on the start-up screen, Enter on the main
// menu's focused Play button, the gamepad's south button on level 1; the level loads and its
// mission panel is up with the game frozen behind it.
TEST(ProgramRoad, StartUpToMainMenuToLevelSelectToLevelOneWithRealInputOnly) {
  const std::string replay = R"({"frame": 5, "pointer": "down", "x": 640, "y": 360})"
                             "\n"
                             R"({"frame": 6, "pointer": "up", "x": 640, "y": 360})"
                             "\n"
                             R"({"frame": 12, "key": "Return", "down": true})"
                             "\n"
                             R"({"frame": 13, "key": "Return", "down": false})"
                             "\n"
                             R"({"frame": 20, "button": "Submit", "down": true})"
                             "\n"
                             R"({"frame": 21, "button": "Submit", "down": false})"
                             "\n";
  ProgramRun r =
      runProgram(replay, "--frames 60 --inspect 60:InstructionText/Text --inspect 60:LevelManager/LevelManager");
  EXPECT_EQ(scenes(r), (std::vector<std::string>{"startup", "main menu", "level select", "gameplay"}));
  ASSERT_EQ(r.dumps.size(), 2u);
  const eng::Json& text = r.dumps[0]["component"];
  const eng::Json& lm = r.dumps[1]["component"];
  EXPECT_EQ(lm["Current"], 1);
  ASSERT_TRUE(lm["Levels"].is_array());
  EXPECT_EQ(text["text"], lm["Levels"][0]["Instruction"]) << "the mission panel holds level 1's mission";
  EXPECT_EQ(r.dumps[1]["process"]["Time"]["timeScale"], 0) << "frozen behind the panel";
  EXPECT_EQ(r.dumps[1]["process"]["GameManager"]["SessionStatus"], 1);
}

// From a won level's result panel, its main-menu button leads back to the main menu, which
// unfreezes the game and its audio.
TEST(ProgramRoad, ResultPanelMainMenuButtonLeadsBackWithTheGameRunning) {
  const std::string replay = R"({"frame": 3, "click": "Canvas/InstructionPanel/CloseButton"})"
                             "\n"
                             R"({"frame": 10, "set": "LevelManager.Objectives", "value": 0})"
                             "\n"
                             R"({"frame": 11, "call": "LevelManager.OnLevelCheck"})"
                             "\n"
                             R"({"frame": 150, "key": "DownArrow", "down": true})"
                             "\n"
                             R"({"frame": 151, "key": "DownArrow", "down": false})"
                             "\n"
                             R"({"frame": 160, "click": "Canvas/LevelComplete/MainMenuButton"})"
                             "\n";
  ProgramRun r = runProgram(replay,
                            "--scene 3 --level 2 --pref level=2 --frames 200 --inspect 140:LevelManager/LevelManager "
                            "--inspect 200:Canvas/MainMenu");
  EXPECT_EQ(scenes(r), (std::vector<std::string>{"gameplay", "main menu"}));
  ASSERT_EQ(r.dumps.size(), 2u);
  EXPECT_EQ(r.dumps[0]["process"]["Time"]["timeScale"], 0) << "the result panel froze the game";
  EXPECT_EQ(r.dumps[0]["process"]["Audio"]["paused"], false);
  EXPECT_EQ(r.dumps[1]["process"]["Time"]["timeScale"], 1);
  EXPECT_EQ(r.dumps[1]["process"]["Audio"]["paused"], false);
  EXPECT_EQ(r.dumps[1]["process"]["Application"]["targetFrameRate"], 60);
}

// The main menu by keys alone, as a quick player presses them: a key let go within the frame
// still moves the focus, Enter opens what is focused, Escape closes it and gives the focus
// back; the exit dialog opens on "Stay", so Enter there keeps the game and opens no link.
TEST(ProgramRoad, TheMainMenuByKeysWithQuickPressesAndSafeDialogs) {
  auto tap = [](int frame, const char* key) {
    return std::string(R"({"frame": )") + std::to_string(frame) + R"(, "key": ")" + key + R"(", "down": true})" + "\n" +
           R"({"frame": )" + std::to_string(frame) + R"(, "key": ")" + key + R"(", "down": false})" + "\n";
  };
  const std::string replay = tap(10, "DownArrow") + tap(12, "Return") + tap(30, "Escape") + tap(40, "Escape") +
                             tap(50, "Return") + tap(60, "Escape") + tap(62, "Escape");
  ProgramRun r = runProgram(replay,
                            "--scene 1 --frames 80 --inspect 20:StorePanel --inspect 35:StorePanel "
                            "--inspect 45:ExitDialog --inspect 55:ExitDialog --inspect 70:ExitDialog");
  EXPECT_EQ(scenes(r), (std::vector<std::string>{"main menu"})) << "no press quit the game";
  ASSERT_EQ(r.dumps.size(), 5u) << r.output;
  auto active = [&](size_t i) { return r.dumps[i]["object"].value("active", true); };
  EXPECT_TRUE(active(0)) << "down, then Enter, opened the store";
  EXPECT_FALSE(active(1)) << "Escape closed it";
  EXPECT_TRUE(active(2)) << "Escape on the menu asks before leaving";
  EXPECT_FALSE(active(3)) << "Enter chose Stay";
  EXPECT_FALSE(active(4)) << "Escape, Escape: the dialog opened and closed again";
  for (const eng::Json& line : r.trace)
    EXPECT_EQ(line.value("text", "").find("Browser"), std::string::npos) << line.dump();
}

}  // namespace
