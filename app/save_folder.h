// Where one run of the program keeps the player's progress, and its last save: --save-dir,
// the player's own folder, or for --fresh alone a temporary folder that goes when the run
// ends. The last save of a run is checked: a failure is one line on standard error and the
// program exits with 1, the store on disk and its backup left as they were.
#pragma once

#include <string>

#include "app/options.h"

namespace eng::app {

/// The save folder of one run.
class SaveFolder {
 public:
  /// Points PlayerPrefs at --save-dir, or (for --fresh without it) at a new temporary folder.
  explicit SaveFolder(const Options& o);
  /// Removes the temporary folder of --fresh; nothing is saved into it any more.
  ~SaveFolder();
  SaveFolder(const SaveFolder&) = delete;
  SaveFolder& operator=(const SaveFolder&) = delete;

  /// The last save of the run: writes pending changes. False when that failed (the reason is
  /// already logged as one error line); the changes are then dropped rather than tried again
  /// at exit, so the failure is reported once.
  bool finish();

  /// What went wrong choosing the folder ("" when nothing did); the run must not start then.
  const std::string& error() const { return error_; }
  /// The folder chosen; empty when the player's default folder is used.
  const std::string& path() const { return path_; }
  bool temporary() const { return temporary_; }

 private:
  std::string path_;
  bool temporary_ = false;
  std::string error_;
};

}  // namespace eng::app
