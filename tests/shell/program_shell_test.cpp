#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/reflect.h"

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
  std::vector<eng::Json> trace;
  std::vector<eng::Json> inspect;  // one dump per --inspect, in order
};

// Runs the program headless with a replay; returns its trace and the --inspect dumps.
ProgramRun runProgram(const std::string& name, const std::string& replay, const std::string& args) {
  fs::path dir = fs::temp_directory_path() / ("robodig-shell-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "save");
  std::ofstream(dir / "replay.jsonl") << replay;
  std::string cmd = std::string(ROBODIG_BINARY) + " --headless --fresh --no-sound --save-dir " +
                    (dir / "save").string() + " --replay " + (dir / "replay.jsonl").string() + " --trace " +
                    (dir / "trace.jsonl").string() + " " + args + " > " + (dir / "out.txt").string() + " 2>&1";
  ProgramRun r;
  EXPECT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "out.txt").rdbuf();
  std::ifstream trace(dir / "trace.jsonl");
  for (std::string line; std::getline(trace, line);)
    if (!line.empty()) r.trace.push_back(eng::Json::parse(line, nullptr, false));
  // --inspect prints one JSON document per request.
  std::ifstream out(dir / "out.txt");
  std::string text((std::istreambuf_iterator<char>(out)), {});
  for (size_t at = text.find("\n{"); at != std::string::npos; at = text.find("\n{", at + 1)) {
    size_t end = text.find("\n}", at);
    if (end == std::string::npos) break;
    r.inspect.push_back(eng::Json::parse(text.substr(at + 1, end - at + 1), nullptr, false));
    at = end;
  }
  fs::remove_all(dir);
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
  ProgramRun r = runProgram("road", replay,
                            "--frames 60 --inspect 60:InstructionText/Text --inspect 60:LevelManager/LevelManager");
  EXPECT_EQ(scenes(r), (std::vector<std::string>{"startup", "main menu", "level select", "gameplay"}));
  ASSERT_EQ(r.inspect.size(), 2u);
  const eng::Json& text = r.inspect[0]["component"];
  const eng::Json& lm = r.inspect[1]["component"];
  EXPECT_EQ(lm["Current"], 1);
  ASSERT_TRUE(lm["Levels"].is_array());
  EXPECT_EQ(text["text"], lm["Levels"][0]["Instruction"]) << "the mission panel holds level 1's mission";
  EXPECT_EQ(r.inspect[1]["process"]["Time"]["timeScale"], 0) << "frozen behind the panel";
  EXPECT_EQ(r.inspect[1]["process"]["GameManager"]["SessionStatus"], 1);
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
  ProgramRun r = runProgram("result", replay,
                            "--scene 3 --level 2 --pref level=2 --frames 200 --inspect 140:LevelManager/LevelManager "
                            "--inspect 200:Canvas/MainMenu");
  EXPECT_EQ(scenes(r), (std::vector<std::string>{"gameplay", "main menu"}));
  ASSERT_EQ(r.inspect.size(), 2u);
  EXPECT_EQ(r.inspect[0]["process"]["Time"]["timeScale"], 0) << "the result panel froze the game";
  EXPECT_EQ(r.inspect[0]["process"]["Audio"]["paused"], false);
  EXPECT_EQ(r.inspect[1]["process"]["Time"]["timeScale"], 1);
  EXPECT_EQ(r.inspect[1]["process"]["Audio"]["paused"], false);
  EXPECT_EQ(r.inspect[1]["process"]["Application"]["targetFrameRate"], 60);
}

}  // namespace
