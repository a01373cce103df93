// The --trace file: one JSON object per line for every log line, every scene load and every
// change of the level's result, each stamped with the frame it happened in. Replay tests
// compare two traces; support reads them.
#pragma once

#include <cstdio>
#include <string>

#include "engine/core/reflect.h"
#include "engine/core/result.h"

namespace eng::app {

/// Writes trace lines to a file.
class Trace {
 public:
  /// Opens (truncates) the file; the error names it.
  static Result<std::unique_ptr<Trace>> open(const std::string& path);
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  /// Frame that later lines carry.
  void setFrame(int frame) { frame_ = frame; }
  /// Writes {"frame": f, "type": type, ...fields}.
  void write(const std::string& type, Json fields);
  /// Compares the level state of this frame with the last one and writes a "level" line on a
  /// change (level number, result "" / "Loose" / "Won"). Level 0 (no level runs) writes
  /// nothing.
  void levelState(int level, const std::string& status);

 private:
  explicit Trace(std::FILE* f) : file_(f) {}
  std::FILE* file_;
  int frame_ = 0;
  int listener_ = -1;
  int lastLevel_ = -1;
  std::string lastStatus_;
};

}  // namespace eng::app
