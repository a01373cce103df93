// A World fixture whose save folder (preferences store and leaderboard) is a fresh
// temporary folder, removed afterwards, so service tests never touch the user's data.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/services/player_prefs.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"
#include "tests/support/world_fixture.h"

namespace eng::test {

class SaveFolderWorld : public World {
 protected:
  SaveFolderWorld() {
    previous_ = PlayerPrefs::directory();
    PlayerPrefs::setDirectory(folder);
  }
  ~SaveFolderWorld() override { PlayerPrefs::setDirectory(previous_); }
  TempDir folder_{"robodig-services"};
  std::string folder = folder_.string();

 private:
  std::string previous_;
};

}  // namespace eng::test
