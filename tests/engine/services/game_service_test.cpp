/*
 * Checks how reported scores reach the leaderboard file and what stops them: being signed out, a
 * failed write, unsaved progress, stale links or a damaged file. Tests go through report(), which
 * makes the call, pumps the services once and returns the reply, and then look at the file, the
 * entries read back and the log. The board, the saved preferences and the log are shared state, so
 * the order of saves and reports within a test matters.
 */
#include "engine/services/game_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/services/service_pump.h"
#include "tests/engine/services/save_folder_fixture.h"

namespace {

namespace fs = std::filesystem;

// This fixture has the same name as the class under test, so calls to the service are written with
// eng:: in front.
class GameService : public eng::test::SaveFolderWorld {
 protected:
  std::string read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Reports and pumps once; returns what the callback said (-1: no callback).
  int report(const std::string& board, int64_t score) {
    // An int rather than a bool, to keep three outcomes apart: -1 for no reply yet, 0 for refused,
    // 1 for written. The callback holds it by reference and so has to run within the update below.
    int result = -1;
    eng::GameService::reportScore(board, score, [&](bool ok) { result = ok; });
    EXPECT_EQ(result, -1) << "the reply comes on the main loop";
    eng::ServicePump::update(1 / 60.f);
    return result;
  }
};

TEST_F(GameService, ReportsAppendToTheLeaderboardFile) {
  EXPECT_EQ(report("board", 1200), 1);
  EXPECT_EQ(report("board", 5320), 1);
  EXPECT_EQ(report("other", 7), 1);
  // The score of 7 went to another board, so two of the three reports come back, in the order they
  // were made.
  auto all = eng::GameService::entries("board");
  ASSERT_TRUE(all) << all.error();
  ASSERT_EQ(all->size(), 2u);
  EXPECT_EQ((*all)[0].score, 1200);
  EXPECT_EQ((*all)[1].score, 5320);
  EXPECT_FALSE(fs::exists(eng::GameService::leaderboardPath() + ".tmp"));
  eng::GameService::showLeaderboard("board");
  EXPECT_EQ(eng::GameService::calls(), (std::vector<std::string>{"reportScore board 1200", "reportScore board 5320",
                                                                 "reportScore other 7", "showLeaderboard board"}));
}

TEST_F(GameService, NotSignedInFailsWithoutWriting) {
  eng::GameService::setSignedIn(false);
  EXPECT_EQ(report("board", 10), 0);
  EXPECT_FALSE(fs::exists(eng::GameService::leaderboardPath()));
  // Signing out is process state, so a reset brings back the signed-in default.
  eng::resetProcess();
  EXPECT_TRUE(eng::GameService::isSignedIn());
}

TEST_F(GameService, FailedWriteKeepsTheOldFile) {
  ASSERT_EQ(report("board", 100), 1);
  std::string before = read(eng::GameService::leaderboardPath());
  {
    // Sixteen bytes can't hold even the opening of a board with its format and entries keys, so
    // the write must fail. The block ends the limit before the checks below.
    eng::test::FileSizeLimit full(16);  // a full disk
    EXPECT_EQ(report("board", 200), 0);
  }
  EXPECT_EQ(read(eng::GameService::leaderboardPath()), before);
  ASSERT_FALSE(eng::Log::lines().empty());
  EXPECT_TRUE(eng::Log::lines().back().error);
  EXPECT_NE(eng::Log::lines().back().text.find("leaderboard.json"), std::string::npos);
  for (auto& e : fs::directory_iterator(folder))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// The board only ever holds scores the saved progress holds too: it is written after the
// progress is saved, and not while a save of it has failed or in a run that saves nothing.
TEST_F(GameService, TheBoardNeverGetsAheadOfTheSavedProgress) {
  eng::PlayerPrefs::setInt("coins", 50);
  ASSERT_TRUE(eng::PlayerPrefs::save());
  ASSERT_EQ(report("board", 50), 1);

  eng::PlayerPrefs::setInt("coins", 80);
  // Fails one save only: the save at the end of this round works without anything being switched
  // back.
  eng::PlayerPrefs::failNextSave(eng::PlayerPrefs::SaveStep::WriteTemp);
  ASSERT_FALSE(eng::PlayerPrefs::save());
  EXPECT_EQ(report("board", 80), 0);
  EXPECT_NE(eng::Log::lines().back().text.find("saved progress could not be written"), std::string::npos);
  ASSERT_TRUE(eng::PlayerPrefs::save());
  EXPECT_EQ(report("board", 80), 1);
  auto all = eng::GameService::entries("board");
  ASSERT_TRUE(all) << all.error();
  // Two entries, 50 and the second 80: the refused report was dropped, not queued for later.
  ASSERT_EQ(all->size(), 2u);
  EXPECT_EQ(all->back().score, 80);
}

// A link left at the old fixed temporary name (dangling, or to a file outside the folder)
// neither blocks the board's saves nor sends them through the link.
TEST_F(GameService, AStaleTemporaryLinkNeitherBlocksNorRedirectsTheBoard) {
  eng::test::TempDir outside{"robodig-outside"};
  const fs::path victim = outside.path() / "victim";
  std::ofstream(victim) << "keep";
  for (const fs::path& target : {outside.path() / "nothing", victim}) {
    SCOPED_TRACE(target.string());
    fs::remove(eng::GameService::leaderboardPath() + ".tmp");
    fs::create_symlink(target, eng::GameService::leaderboardPath() + ".tmp");
    EXPECT_EQ(report("board", 1), 1);
    EXPECT_EQ(report("board", 2), 1);
    // symlink_status looks at the link itself. A plain exists() follows it and would call a
    // dangling link absent even if it were still there.
    EXPECT_FALSE(fs::exists(fs::symlink_status(eng::GameService::leaderboardPath() + ".tmp")));
  }
  EXPECT_EQ(read(victim.string()), "keep");
  EXPECT_FALSE(fs::exists(outside.path() / "nothing"));
  // Two reports for each of the two targets; the board is kept between passes.
  EXPECT_EQ(eng::GameService::entries("board")->size(), 4u);
}

// Damaged files, each read without an exception, set aside whole and replaced by a new board
// that holds the report; the message names the place that was wrong.
TEST_F(GameService, DamagedFileIsSetAsideAndTheReportStillHappens) {
  struct Case {
    const char* text;
    const char* place;  // in the error line
  };
  // The score 9223372036854775808 is one more than an int64_t can hold, so it has to be refused,
  // not wrapped.
  const Case cases[] = {
      {"{ not json", "leaderboard.json: line 1, column 3"},
      {"[1, 2]", "not a JSON object"},
      {R"({"format": "1", "entries": []})", "/format"},
      {R"({"format": 2, "entries": []})", "/format"},
      {R"({"format": 1.5, "entries": []})", "/format"},
      {R"({"format": 1})", "/entries"},
      {R"({"format": 1, "entries": {}})", "/entries"},
      {R"({"format": 1, "entries": [7]})", "/entries/0"},
      {R"({"format": 1, "entries": [{"leaderboard": 5, "score": 1}]})", "/entries/0/leaderboard"},
      {R"({"format": 1, "entries": [{"leaderboard": "b", "score": "9"}]})", "/entries/0/score"},
      {R"({"format": 1, "entries": [{"leaderboard": "b", "score": 9223372036854775808}]})", "/entries/0/score"},
      {R"({"format": 1, "entries": [{"leaderboard": "b", "score": 1, "time": 1}, {"leaderboard": "b", "score": 2, "time": "x"}]})",
       "/entries/1/time"},
      {R"({"format": 1, "entries": [{"leaderboard": "b", "score": 1, "time": null}]})", "/entries/0/time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Clears the previous case's set-aside file too, or the count of exactly one below would fail
    // from the second case on.
    for (auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
    eng::Log::clear();
    { std::ofstream(eng::GameService::leaderboardPath()) << c.text; }
    EXPECT_FALSE(eng::GameService::entries()) << "reading it is an error, not a crash";
    EXPECT_EQ(report("board", 300), 1);
    auto all = eng::GameService::entries();
    ASSERT_TRUE(all) << all.error();
    // Nothing is salvaged from the damaged file, not even a good entry ahead of the bad one, as in
    // the /entries/1/time case.
    ASSERT_EQ(all->size(), 1u);
    EXPECT_EQ((*all)[0].score, 300);
    int aside = 0;
    for (auto& e : fs::directory_iterator(folder))
      if (e.path().filename().string().rfind("leaderboard.json.unreadable-", 0) == 0) {
        ++aside;
        EXPECT_EQ(read(e.path().string()), c.text);
      }
    EXPECT_EQ(aside, 1);
    bool named = false;
    // Searches every line since the clear, as the message need not be the last one logged.
    for (auto& l : eng::Log::lines()) named |= l.error && l.text.find(c.place) != std::string::npos;
    EXPECT_TRUE(named) << c.place;
  }
}

}  // namespace
