// A headless World whose preferences store lives in a fresh temporary folder, so that the
// game-state tests never touch the player's real saved progress.
#pragma once

#include <filesystem>
#include <string>

#include "engine/services/player_prefs.h"
#include "tests/support/temp_dir.h"
#include "tests/support/world_fixture.h"

namespace game::test {

class SavedStore : public eng::test::World {
 protected:
  SavedStore() {
    eng::PlayerPrefs::setDirectory(dir_.string());
    eng::resetProcess();
  }
  ~SavedStore() override { eng::resetProcess(); }
  /// As if the program were started again: every process-wide object forgets its state and
  /// the store is read back from disk.
  void newProcess() { eng::resetProcess(); }

  eng::test::TempDir tmp_{"robodig-state"};
  std::filesystem::path dir_ = tmp_.path();
};

}  // namespace game::test
