#include "engine/services/game_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/services/service_pump.h"
#include "tests/engine/services/save_folder_fixture.h"

namespace {

namespace fs = std::filesystem;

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
  eng::resetProcess();
  EXPECT_TRUE(eng::GameService::isSignedIn());
}

TEST_F(GameService, FailedWriteKeepsTheOldFile) {
  ASSERT_EQ(report("board", 100), 1);
  std::string before = read(eng::GameService::leaderboardPath());
  // A folder where the temporary file must go makes the write fail, even for root.
  fs::create_directory(eng::GameService::leaderboardPath() + ".tmp");
  EXPECT_EQ(report("board", 200), 0);
  EXPECT_EQ(read(eng::GameService::leaderboardPath()), before);
  ASSERT_FALSE(eng::Log::lines().empty());
  EXPECT_TRUE(eng::Log::lines().back().error);
  EXPECT_NE(eng::Log::lines().back().text.find("leaderboard.json.tmp"), std::string::npos);
}

TEST_F(GameService, UnreadableFileIsSetAsideAndANewBoardStarts) {
  { std::ofstream(eng::GameService::leaderboardPath()) << "{ not json"; }
  EXPECT_EQ(report("board", 300), 1);
  auto all = eng::GameService::entries();
  ASSERT_TRUE(all) << all.error();
  ASSERT_EQ(all->size(), 1u);
  int aside = 0;
  for (auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().rfind("leaderboard.json.unreadable-", 0) == 0) {
      ++aside;
      EXPECT_EQ(read(e.path().string()), "{ not json");
    }
  EXPECT_EQ(aside, 1);
}

}  // namespace
