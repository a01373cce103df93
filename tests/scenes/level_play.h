// What the level tests read from a level and from a run of it: the level's clock as the
// shipped gameplay scene sets it (so the tests follow the designers' timers instead of copying
// them), the level's result and when it came, and the player's health in a dump.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/reflect_json.h"
#include "tests/support/program_run.h"

namespace eng::test {

/// LevelManager.Levels[level - 1].LevelTime of the shipped gameplay scene, in seconds (the
/// scene is read once per test program).
inline int levelTimeSeconds(int level) {
  static const std::vector<int> times = [] {
    std::ifstream in("assets/scenes/gameplay.json");
    const Json scene = Json::parse(in, nullptr, false);
    if (scene.is_discarded()) throw std::runtime_error("assets/scenes/gameplay.json does not parse");
    for (const Json& object : scene.value("objects", Json::array()))
      for (const Json& component : object.value("components", Json::array()))
        if (component.value("type", "") == "LevelManager") {
          std::vector<int> out;
          for (const Json& l : component.at("Levels")) out.push_back(static_cast<int>(l.value("LevelTime", 0.0)));
          return out;
        }
    throw std::runtime_error("assets/scenes/gameplay.json has no LevelManager");
  }();
  if (level < 1 || level > static_cast<int>(times.size()))
    throw std::runtime_error("no level " + std::to_string(level) + " in the level manager");
  return times[static_cast<size_t>(level - 1)];
}

/// Replay lines that close the mission panel with a tap on it, as a player starts a level.
inline std::vector<std::string> closePanelLines() {
  return {R"({"frame":3,"pointer":"down","x":640.0,"y":190.0})", R"({"frame":4,"pointer":"up","x":640.0,"y":190.0})"};
}

struct LevelOutcome {
  std::string result;  ///< "Won", "Loose" (the game's word for lost), or "" while the level runs
  int frame = -1;      ///< the frame of the trace line that said it
};

/// The last result the trace reported for `level`.
inline LevelOutcome levelOutcome(const ProgramRun& run, int level) {
  LevelOutcome outcome;
  for (const Json& j : run.trace)
    if (j.value("type", "") == "level" && j.value("level", 0) == level)
      outcome = {j.value("result", ""), j.value("frame", -1)};
  return outcome;
}

/// The player's health (0-1, whichever form or vehicle is in use) in an --inspect dump.
inline float playerHealth(const Json& dump) {
  return dump.at("process").at("GameManager").at("playerhealthamount").get<float>();
}

/// A won level that took play: won (the trace says so), no sooner than a third of the level's
/// clock, and the player hurt on the way (health in the run's last dump below full).
inline void expectWonByPlay(const ProgramRun& run, int level) {
  const LevelOutcome outcome = levelOutcome(run, level);
  EXPECT_EQ(outcome.result, "Won") << "level " << level;
  EXPECT_GE(outcome.frame, 60 * levelTimeSeconds(level) / 3)
      << "level " << level << " won in " << outcome.frame / 60.0 << " s of its " << levelTimeSeconds(level) << " s";
  ASSERT_FALSE(run.dumps.empty()) << "no --inspect dump";
  EXPECT_LT(playerHealth(run.dumps.back()), 0.999f) << "level " << level << " won without a hit taken";
}

}  // namespace eng::test
