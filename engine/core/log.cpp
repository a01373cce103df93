/*
 * Sends each line down one path, emit: it is stored in the capture buffer, then offered to the
 * terminal and the file through the repeat limit, and last handed to the listeners. All of this
 * works on one process-wide LogState. Opening a file moves older logs aside first, and the same
 * rotation runs again when the open file would outgrow its limit.
 */
#include "engine/core/log.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <unordered_map>

#include "engine/core/process.h"

namespace eng {
namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// How often one text was written in the current second, and how many copies were held back.
struct Repeats {
  Clock::time_point windowStart;
  int written = 0;
  int held = 0;
  bool error = false;
};

struct LogState {
  std::vector<LogLine> lines;
  bool echo = true;
  bool verbose = false;
  // Ordered by id, and ids only grow, so listeners run in the order they were added.
  std::map<int, std::function<void(const LogLine&)>> listeners;
  int nextId = 1;
  std::FILE* file = nullptr;
  std::string path;
  size_t fileBytes = 0, maxBytes = Log::kDefaultMaxBytes;
  int keep = Log::kDefaultKeep;
  std::unordered_map<std::string, Repeats> repeats;
  void processReset() {}  // the lines of the whole run stay readable
};
LogState& state() { return processObject<LogState>(); }
constexpr size_t kMaxLines = 100000;
constexpr size_t kMaxRepeatTexts = 4096;

// robodig.log -> robodig.log.1 -> ... -> robodig.log.keep (the oldest is dropped).
void rotate(const std::string& path, int keep) {
  // With an error code the file calls do not throw, so gaps in the numbered logs are simply passed
  // over.
  std::error_code ec;
  if (keep <= 0) {
    fs::remove(path, ec);
    return;
  }
  fs::remove(path + "." + std::to_string(keep), ec);
  // Highest number first, so no rename lands on a log still to be moved: with keep 3, .2 becomes
  // .3, then .1 becomes .2, and the current log takes the free .1.
  for (int i = keep - 1; i >= 1; --i)
    fs::rename(path + "." + std::to_string(i), path + "." + std::to_string(i + 1), ec);
  fs::rename(path, path + ".1", ec);
}

void writeOut(bool error, std::string_view text) {
  auto& s = state();
  if (s.echo && (error || s.verbose)) {
    std::FILE* f = error ? stderr : stdout;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fputc('\n', f);
    std::fflush(f);
  }
  if (s.file) {
    // The 8 covers the longest mark, "error: " (7 bytes), and the newline.
    if (s.fileBytes + text.size() + 8 > s.maxBytes) {
      std::fclose(s.file);
      rotate(s.path, s.keep);
      s.file = std::fopen(s.path.c_str(), "w");
      s.fileBytes = 0;
      // The terminal has its line already; later calls find no file and skip this part.
      if (!s.file) return;
    }
    const char* mark = error ? "error: " : "";
    std::fputs(mark, s.file);
    std::fwrite(text.data(), 1, text.size(), s.file);
    std::fputc('\n', s.file);
    std::fflush(s.file);
    s.fileBytes += std::strlen(mark) + text.size() + 1;
  }
}

std::string heldBack(const std::string& text, int held) {
  return text + " (and " + std::to_string(held) + " more like it in a second)";
}

// The terminal and the file get each text at most kRepeatsPerSecond times a second.
void writeLimited(bool error, const std::string& text) {
  auto& s = state();
  // With nowhere to write, the text is not counted either.
  if (!s.file && !(s.echo && (error || s.verbose))) return;
  const Clock::time_point now = Clock::now();
  // Bounds the table when texts keep differing, such as lines with changing numbers.
  if (s.repeats.size() > kMaxRepeatTexts) s.repeats.clear();
  Repeats& r = s.repeats[text];
  // A window ends only when the same text comes again. Of 12 copies within a second 5 are written
  // and 7 held; the next copy after that second first writes the text with "(and 7 more like it in
  // a second)", then itself.
  if (now - r.windowStart >= std::chrono::seconds(1)) {
    if (r.held > 0) writeOut(r.error, heldBack(text, r.held));
    r = Repeats{now, 0, 0, error};
  }
  if (r.written < Log::kRepeatsPerSecond) {
    ++r.written;
    writeOut(error, text);
  } else {
    ++r.held;
  }
}

void emit(bool error, std::string_view text) {
  auto& s = state();
  // Drops the older half at once, so the costly shift of the vector comes once per 50000 lines.
  if (s.lines.size() >= kMaxLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxLines / 2);
  s.lines.push_back({error, std::string(text)});
  writeLimited(error, s.lines.back().text);
  // Copies: a listener may log again or add and remove listeners.
  LogLine line = s.lines.back();
  auto listeners = s.listeners;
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
void Log::setVerbose(bool verbose) { state().verbose = verbose; }
int Log::addListener(std::function<void(const LogLine&)> fn) {
  int id = state().nextId++;
  state().listeners[id] = std::move(fn);
  return id;
}
void Log::removeListener(int id) { state().listeners.erase(id); }

Status Log::openFile(const std::string& dir, size_t maxBytes, int keep) {
  closeFile();
  auto& s = state();
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return Error{"log: cannot make the folder '" + dir + "': " + ec.message()};
  const std::string path = (fs::path(dir) / "robodig.log").string();
  // Must come before the open, since mode "w" would empty the previous run's log.
  rotate(path, keep);
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return Error{"log: cannot write '" + path + "': " + std::strerror(errno)};
  s.file = f;
  s.path = path;
  s.fileBytes = 0;
  s.maxBytes = maxBytes;
  s.keep = keep;
  return {};
}

void Log::closeFile() {
  auto& s = state();
  if (!s.file) return;
  // Needs the file still open. Zeroing the count keeps a later window from reporting the same
  // copies again.
  for (auto& [text, r] : s.repeats)
    if (r.held > 0) writeOut(r.error, heldBack(text, r.held)), r.held = 0;
  std::fclose(s.file);
  s.file = nullptr;
  s.path.clear();
}

std::string Log::filePath() { return state().path; }

}  // namespace eng
