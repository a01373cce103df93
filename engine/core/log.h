// The game's diagnostic lines: plain lines and error lines. Every line is kept in a capture
// buffer that tests read and passed to listeners (the trace writer). The terminal shows error
// lines, and plain lines too when verbose; a log file (opened by the program under the state
// folder) keeps them all. A line that repeats many times a second (a per-frame debug line) is
// written to the terminal and the file a few times a second with a count of the rest; the
// capture buffer and the listeners still get every line.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace eng {

/// One captured log line.
struct LogLine {
  bool error = false;
  std::string text;
};

/// Writes a plain line.
void log(std::string_view text);
/// Writes an error line.
void logError(std::string_view text);

/// Access to the captured lines, the terminal and the log file.
class Log {
 public:
  static const std::vector<LogLine>& lines();
  static void clear();
  /// True when some captured line equals `text` exactly.
  static bool contains(std::string_view text);
  /// Number of captured lines equal to `text`.
  static int count(std::string_view text);
  /// False keeps every line off the terminal (tests).
  static void setEcho(bool echo);
  /// True shows plain lines on the terminal as well as errors.
  static void setVerbose(bool verbose);
  /// Called for every line; returns an id for `removeListener`.
  static int addListener(std::function<void(const LogLine&)> fn);
  static void removeListener(int id);

  /// Writes the log to `dir`/robodig.log from now on, making the folder when needed. The last
  /// runs' logs are kept as robodig.log.1 (newest) to robodig.log.`keep`; a log that grows
  /// past `maxBytes` moves aside the same way and a new one starts. The error names the file.
  static Status openFile(const std::string& dir, size_t maxBytes = kDefaultMaxBytes, int keep = kDefaultKeep);
  /// Writes what the repeat limit held back and closes the file.
  static void closeFile();
  /// The open log file, or empty.
  static std::string filePath();

  static constexpr size_t kDefaultMaxBytes = 4u << 20;  ///< bytes of one log file
  static constexpr int kDefaultKeep = 3;                ///< older logs kept beside it
  static constexpr int kRepeatsPerSecond = 5;           ///< copies of one text written per second
};

}  // namespace eng
