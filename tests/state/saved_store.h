// A headless World whose preferences store lives in a fresh temporary folder, so that the
// game-state tests never touch the player's real saved progress.
#pragma once

#include <filesystem>
#include <string>

#include "engine/services/player_prefs.h"
#include "tests/support/world_fixture.h"

namespace game::test {

class SavedStore : public eng::test::World {
 protected:
  SavedStore() {
    dir_ = std::filesystem::temp_directory_path() / ("robodig-state-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    eng::PlayerPrefs::setDirectory(dir_.string());
    eng::resetProcess();
  }
  ~SavedStore() override {
    eng::resetProcess();
    std::filesystem::remove_all(dir_);
  }
  /// As if the program were started again: every process-wide object forgets its state and
  /// the store is read back from disk.
  void newProcess() { eng::resetProcess(); }

  std::filesystem::path dir_;
};

}  // namespace game::test
