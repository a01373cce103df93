#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/json_tree.h"
#include "engine/core/lines.h"
#include "engine/core/reflect.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::vector<eng::Json> readLines(const fs::path& file) {
  std::vector<eng::Json> out;
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  for (std::string_view line : eng::splitLines(all))
    if (!line.empty()) {
      auto j = eng::parseJson(std::string(line), file.string());
      EXPECT_TRUE(j.ok()) << j.error();
      if (j) out.push_back(std::move(j.value()));
    }
  return out;
}

// The program itself, headless: level 2 is started from the command line, its instruction
// panel closed by a click, its objectives finished by the replay; the trace shows the result
// panel, and the reward and the unlocked level reach the save folder.
TEST(Program, HeadlessRunStartsLevelTwoAndTheTraceShowsTheResultPanel) {
  eng::test::TempDir tmp("robodig-program");
  const fs::path& dir = tmp.path();
  fs::create_directories(dir / "save");
  {
    std::ofstream replay(dir / "win.jsonl");
    replay << R"({"frame": 3, "click": "Canvas/InstructionPanel/CloseButton"})"
           << "\n"
           << R"({"frame": 10, "set": "LevelManager.Objectives", "value": 0})"
           << "\n"
           << R"({"frame": 11, "call": "LevelManager.OnLevelCheck"})"
           << "\n";
  }
  std::string cmd = std::string(ROBODIG_BINARY) + " --headless --fresh --no-sound --scene 3 --level 2 --pref level=2" +
                    " --frames 200 --save-dir " + (dir / "save").string() + " --replay " +
                    (dir / "win.jsonl").string() + " --trace " + (dir / "trace.jsonl").string() + " > " +
                    (dir / "out.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "out.txt").rdbuf();

  int shownAt = -1, firstLevel = -1, wonAt = -1;
  for (const eng::Json& j : readLines(dir / "trace.jsonl")) {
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

  std::ifstream prefs(dir / "save" / "prefs.json");
  ASSERT_TRUE(prefs) << "the reward was saved";
  eng::Json store = eng::Json::parse(prefs, nullptr, false);
  EXPECT_EQ(store["data"]["ints"]["level"], 3) << "level 3 unlocked";
  // 4 objectives and 119 s left (one tick ran behind the panel, none since).
  EXPECT_EQ(store["data"]["ints"]["coins"], 4000 + 3 * 119);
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
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path dir =
        fs::temp_directory_path() / ("robodig-trace-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
      std::ofstream replay(dir / "r.jsonl");
      for (auto& l : c.replay) replay << l << "\n";
    }
    std::string cmd = std::string(ROBODIG_BINARY) + " --headless --fresh --no-sound " + c.args + " --save-dir " +
                      (dir / "save").string() + (c.replay.empty() ? "" : " --replay " + (dir / "r.jsonl").string()) +
                      " --trace " + (dir / "trace.jsonl").string() + " > " + (dir / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "out.txt").rdbuf();
    std::vector<std::string> levels;
    for (const eng::Json& j : readLines(dir / "trace.jsonl"))
      if (j.value("type", "") == "level")
        levels.push_back(std::to_string(j.value("level", 0)) + ":" + j.value("result", ""));
    EXPECT_EQ(levels, c.levels);
    fs::remove_all(dir);
  }
}

}  // namespace
