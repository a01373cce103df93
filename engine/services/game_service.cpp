/*
 * Keeps leaderboard scores in a JSON file in the save folder. The board isn't held in memory:
 * reportScore() reads the whole file, adds an entry and writes it back before it returns, and
 * entries() reads it again. Only the answer to the caller is delayed, as a queued reply that
 * update() runs. An unreadable file is an error for entries(), while a report moves it aside and
 * starts a new one.
 */
#include "engine/services/game_service.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/file_io.h"
#include "engine/core/json_tree.h"
#include "engine/core/log.h"
#include "engine/core/process.h"
#include "engine/services/call_log.h"
#include "engine/services/player_prefs.h"
#include "engine/services/service_pump.h"

namespace eng {
namespace {

using Json = nlohmann::json;
// readFile() accepts only this number, so raising it makes existing boards count as unreadable,
// and the next recorded score sets them aside.
constexpr int kFormat = 1;

struct State {
  bool signedIn = true;
  std::vector<std::function<void()>> replies;
  CallLog calls;
};

State& state() { return processObject<State>(); }

std::string sysError(const std::string& what, const std::string& path) {
  return "GameService: " + what + " " + path + ": " + std::strerror(errno);
}

// Reads the file's entries; an absent file is an empty list.
Result<std::vector<LeaderboardEntry>> readFile(const std::string& path) {
  std::vector<LeaderboardEntry> out;
  if (path.empty()) return out;  // no save folder: no board
  std::error_code ec;
  // With an error code argument, exists() returns false on failure instead of throwing.
  if (!std::filesystem::exists(path, ec)) return out;
  Result<std::string> text = readTextFile(path);
  if (!text) return Error{"GameService: " + text.error()};
  auto parsed = parseJson(std::move(text.value()), path);
  if (!parsed) return Error{parsed.error()};
  const Json& j = parsed.value();
  if (!j.is_object()) return Error{path + ": not a JSON object"};
  // Every field is checked for its kind before it is read: a hand-edited or damaged file is
  // an error here, never an exception in the middle of a level end.
  auto wholeNumber = [](const Json& v) {
    // The library holds large positive numbers as unsigned. 9223372036854775808 is one above
    // INT64_MAX and would turn negative when read as int64_t, so it is refused; 5.0 is refused as
    // a floating-point number.
    return v.is_number_integer() && (!v.is_number_unsigned() || v.get<uint64_t>() <= uint64_t(INT64_MAX));
  };
  auto format = j.find("format");
  if (format == j.end() || !wholeNumber(*format) || format->get<int64_t>() != kFormat)
    return Error{path + "/format: expected " + std::to_string(kFormat)};
  auto list = j.find("entries");
  if (list == j.end() || !list->is_array()) return Error{path + "/entries: expected a list"};
  // One bad entry fails the whole read, and the error names its place, such as "/entries/2/score"
  // for the third entry.
  for (size_t i = 0; i < list->size(); ++i) {
    const Json& e = (*list)[i];
    const std::string at = path + "/entries/" + std::to_string(i);
    if (!e.is_object()) return Error{at + ": expected {\"leaderboard\": text, \"score\": whole number}"};
    auto board = e.find("leaderboard"), score = e.find("score"), time = e.find("time");
    if (board == e.end() || !board->is_string()) return Error{at + "/leaderboard: expected text"};
    if (score == e.end() || !wholeNumber(*score)) return Error{at + "/score: expected a whole number"};
    // The time is optional: an entry without one is read as 0, but one of the wrong kind is an
    // error.
    if (time != e.end() && !wholeNumber(*time)) return Error{at + "/time: expected a whole number of seconds"};
    out.push_back({board->get<std::string>(), score->get<int64_t>(), time == e.end() ? 0 : time->get<int64_t>()});
  }
  return out;
}

Status append(const std::string& id, int64_t score) {
  // The board never holds a score the saved progress does not: it is written only after the
  // progress is, and not at all in a run that saves nothing.
  if (std::string why = PlayerPrefs::notSavingReason(); !why.empty())
    return Error{"GameService: the score is not recorded: " + why};
  if (PlayerPrefs::hasUnsavedChanges())
    return Error{"GameService: the score is not recorded, because the saved progress could not be written (" +
                 PlayerPrefs::storePath() + ")"};
  std::string path = GameService::leaderboardPath();
  std::error_code ec;
  std::filesystem::create_directories(PlayerPrefs::directory(), ec);
  // create_directories() also returns false when the folder already exists, so the error code is
  // what tells a failure.
  if (ec) return Error{"GameService: cannot create the save folder " + PlayerPrefs::directory() + ": " + ec.message()};
  auto old = readFile(path);
  std::vector<LeaderboardEntry> entries;
  if (old) {
    entries = std::move(old.value());
  } else {
    // An unreadable file is kept aside for inspection; the board starts again.
    std::string aside = path + ".unreadable-" + std::to_string(std::time(nullptr));
    // rename() would replace a file that already has this name, so suffixes -1, -2 and so on are
    // tried, up to -999.
    for (int n = 1; std::filesystem::exists(aside, ec) && n < 1000; ++n)
      aside = path + ".unreadable-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(n);
    // If the move fails, stop here: going on would overwrite the old file with a board that holds
    // only the new score.
    if (::rename(path.c_str(), aside.c_str()) != 0) return Error{sysError("cannot set aside", path)};
    logError("GameService: " + old.error() + "; kept as " + aside + " and started a new leaderboard");
  }
  int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  entries.push_back({id, score, now});
  // New entries go to the end, so the oldest are dropped from the front; a list one over the limit
  // loses its first entry. The limit counts the entries of all leaderboards together.
  if (entries.size() > GameService::kMaxEntries)
    entries.erase(entries.begin(), entries.begin() + long(entries.size() - GameService::kMaxEntries));
  Json list = Json::array();
  for (auto& e : entries) list.push_back({{"leaderboard", e.leaderboard}, {"score", e.score}, {"time", e.time}});
  Json doc = {{"format", kFormat}, {"entries", list}};
  Status st = writeFileAtomically(path, doc.dump(1) + "\n");
  if (!st) return Error{"GameService: " + st.error()};
  return st;
}

}  // namespace

bool GameService::isSignedIn() { return state().signedIn; }
void GameService::setSignedIn(bool signedIn) { state().signedIn = signedIn; }

// The file work is done before this returns, but `done` is never called from here; its result is
// stored with it until update(). When signed out, nothing is written or logged as an error, and
// the reply is false.
void GameService::reportScore(const std::string& leaderboardId, int64_t score, std::function<void(bool)> done) {
  auto& s = state();
  s.calls.add("reportScore " + leaderboardId + " " + std::to_string(score));
  ServicePump::attachToCurrentWorld();
  bool ok = false;
  if (!s.signedIn) {
    ok = false;
  } else if (Status st = append(leaderboardId, score); st) {
    ok = true;
  } else {
    logError(st.error());
  }
  if (done) s.replies.push_back([done = std::move(done), ok] { done(ok); });
}

void GameService::showLeaderboard(const std::string& leaderboardId) {
  state().calls.add("showLeaderboard " + leaderboardId);
}

std::string GameService::leaderboardPath() {
  std::string dir = PlayerPrefs::directory();
  // An empty folder stays an empty path, which readFile() takes as an empty board; adding the file
  // name would point at the root of the file system.
  return dir.empty() ? dir : dir + "/leaderboard.json";
}

// An empty id returns the entries of every board. The order is that of the file, where new scores
// are added last.
Result<std::vector<LeaderboardEntry>> GameService::entries(const std::string& leaderboardId) {
  auto r = readFile(leaderboardPath());
  if (!r || leaderboardId.empty()) return r;
  std::vector<LeaderboardEntry> out;
  for (auto& e : r.value())
    if (e.leaderboard == leaderboardId) out.push_back(e);
  return out;
}

void GameService::update() {
  std::vector<std::function<void()>> due;
  // The list is swapped out before any callback runs. A callback that reports another score then
  // adds to a fresh list, not the one being looped over, and its reply comes in the next update.
  due.swap(state().replies);
  for (auto& fn : due) fn();
}

const std::vector<std::string>& GameService::calls() { return state().calls.all(); }

}  // namespace eng
