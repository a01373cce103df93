/*
 * Log lines go through emit(), which stores them, prints them when echo is on and then calls the
 * listeners. All of this state sits in one LogState obtained from processObject, which the Log
 * functions read and change.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <map>

#include "engine/core/process.h"

namespace eng {
namespace {
struct LogState {
  std::vector<LogLine> lines;
  bool echo = true;
  std::map<int, std::function<void(const LogLine&)>> listeners;
  int nextId = 1;
  void processReset() {}  // the lines of the whole run stay readable
};
LogState& state() { return processObject<LogState>(); }
constexpr size_t kMaxLines = 100000;

void emit(bool error, std::string_view text) {
  auto& s = state();
  // At 100000 lines the oldest 50000 go at once, so the costly shift is rare. count() and
  // contains() no longer see them.
  if (s.lines.size() >= kMaxLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxLines / 2);
  s.lines.push_back({error, std::string(text)});
  if (s.echo) {
    std::FILE* f = error ? stderr : stdout;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fputc('\n', f);
    // Flushed per line, so output already written survives a crash.
    std::fflush(f);
  }
  // Copies: a listener may log again or add and remove listeners.
  LogLine line = s.lines.back();
  auto listeners = s.listeners;
  // Runs in order of id, thus of adding. A listener removed during this loop still gets the
  // current line.
  for (auto& [id, fn] : listeners) fn(line);
}
}  // namespace

void log(std::string_view text) { emit(false, text); }
void logError(std::string_view text) { emit(true, text); }

const std::vector<LogLine>& Log::lines() { return state().lines; }
void Log::clear() { state().lines.clear(); }
bool Log::contains(std::string_view text) { return count(text) > 0; }
int Log::count(std::string_view text) {
  int n = 0;
  for (auto& l : state().lines) n += l.text == text;
  return n;
}
void Log::setEcho(bool echo) { state().echo = echo; }
int Log::addListener(std::function<void(const LogLine&)> fn) {
  int id = state().nextId++;
  state().listeners[id] = std::move(fn);
  return id;
}
void Log::removeListener(int id) { state().listeners.erase(id); }

}  // namespace eng
