// Tells which files under a folder changed on disk, from the system's file-change
// notifications (inotify). The program's --watch mode polls it once a frame and hands the
// changed asset paths to LiveReload; when watching is off no watcher exists and nothing runs.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/result.h"

namespace eng {

/// Changes to the files below one folder, its subfolders included (new ones too).
class FileWatcher {
 public:
  /// Starts watching `folder` and every folder below it; an error names the folder and why.
  static Result<std::unique_ptr<FileWatcher>> open(const std::string& folder);
  ~FileWatcher();
  FileWatcher(const FileWatcher&) = delete;
  FileWatcher& operator=(const FileWatcher&) = delete;

  /// Paths (relative to the folder, '/'-separated) of the files written, created or moved in
  /// since the last call, each once, in the order they changed. Never blocks.
  std::vector<std::string> poll();

 private:
  FileWatcher(int fd, std::string root) : fd_(fd), root_(std::move(root)) {}
  // Watches `relative` and the folders below it; files already in them go into `found`
  // (for a folder made while watching, whose first files may come before its watch).
  bool watchTree(const std::string& relative, std::vector<std::string>* found = nullptr);
  int fd_ = -1;
  std::string root_;
  std::unordered_map<int, std::string> dirs_;  // watch descriptor -> folder relative to root ("" is root)
};

}  // namespace eng
