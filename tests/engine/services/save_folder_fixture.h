// A World fixture whose save folder (preferences store and leaderboard) is a fresh
// temporary folder, removed afterwards, so service tests never touch the user's data.
#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/services/player_prefs.h"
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

/// A full disk, as far as this process can tell: while it lives, no file can grow past
/// `bytes` (writes past it fail with EFBIG instead of raising SIGXFSZ).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldSignal_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit lim = old_;
    lim.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, oldSignal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  sighandler_t oldSignal_ = SIG_DFL;
};

}  // namespace eng::test
