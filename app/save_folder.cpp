#include "app/save_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/services/player_prefs.h"

namespace eng::app {

SaveFolder::SaveFolder(const Options& o) : path_(o.saveDir) {
  if (o.fresh && path_.empty()) {
    std::error_code ec;
    std::string base = std::filesystem::temp_directory_path(ec).string();  // $TMPDIR, else /tmp
    if (ec || base.empty()) base = "/tmp";
    std::string tmpl = base + "/robodig-fresh-XXXXXX";
    if (char* d = ::mkdtemp(tmpl.data())) {
      path_ = d;
      temporary_ = true;
    } else {
      // Never the player's own folder instead: --fresh clears the store it plays from.
      error_ = "--fresh: cannot make a temporary save folder in " + base + ": " + std::strerror(errno);
      return;
    }
  }
  if (!path_.empty()) PlayerPrefs::setDirectory(path_);
}

SaveFolder::~SaveFolder() {
  if (!temporary_) return;
  // Forget the pending changes first, or the exit flush would make the folder again.
  PlayerPrefs::setDirectory(path_);
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
  if (ec) logError("robodig: cannot remove the temporary save folder " + path_ + ": " + ec.message());
}

bool SaveFolder::finish() {
  if (temporary_ || !PlayerPrefs::hasUnsavedChanges()) return true;
  if (PlayerPrefs::save()) return true;
  PlayerPrefs::setDirectory(PlayerPrefs::directory());
  return false;
}

}  // namespace eng::app
