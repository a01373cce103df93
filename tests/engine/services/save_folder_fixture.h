// A World fixture whose save folder (preferences store and leaderboard) is a fresh
// temporary folder, removed afterwards, so service tests never touch the user's data.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/services/player_prefs.h"
#include "tests/support/world_fixture.h"

namespace eng::test {

class SaveFolderWorld : public World {
 protected:
  SaveFolderWorld() {
    char tmpl[] = "/tmp/robodig-services-XXXXXX";
    folder = mkdtemp(tmpl);
    previous_ = PlayerPrefs::directory();
    PlayerPrefs::setDirectory(folder);
  }
  ~SaveFolderWorld() override {
    PlayerPrefs::setDirectory(previous_);
    std::filesystem::remove_all(folder);
  }
  std::string folder;

 private:
  std::string previous_;
};

}  // namespace eng::test
