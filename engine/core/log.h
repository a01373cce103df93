// The game's diagnostic lines: plain lines and error lines. Every line is kept in a capture
// buffer that tests read, and passed to listeners (the trace writer); printing to the console
// can be switched off for tests.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

/// Access to the captured lines and the console switch.
class Log {
 public:
  static const std::vector<LogLine>& lines();
  static void clear();
  /// True when some captured line equals `text` exactly.
  static bool contains(std::string_view text);
  /// Number of captured lines equal to `text`.
  static int count(std::string_view text);
  static void setEcho(bool echo);
  /// Called for every line; returns an id for `removeListener`.
  static int addListener(std::function<void(const LogLine&)> fn);
  static void removeListener(int id);
};

}  // namespace eng
