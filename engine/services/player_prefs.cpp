#include "engine/services/player_prefs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/file_io.h"
#include "engine/core/fmt.h"
#include "engine/core/json_tree.h"
#include "engine/core/log.h"
#include "engine/core/process.h"
#include "engine/core/user_folders.h"

namespace eng {
namespace {

using Json = nlohmann::json;
using SaveStep = PlayerPrefs::SaveStep;

constexpr const char* kFormat = "robodig-prefs";
constexpr int kVersion = 1;
constexpr const char* kStoreName = "prefs.json";
constexpr const char* kLockName = "prefs.lock";

struct Store {
  // The transparent comparator lets find take a string_view key directly; erase and try_emplace
  // below still build a std::string.
  std::map<std::string, int, std::less<>> ints;
  std::map<std::string, std::string, std::less<>> strings;
};

struct State {
  Store store;
  bool loaded = false;
  bool dirty = false;
  std::string directory;  // empty: the default folder (kept across resets)
  std::vector<std::string> calls;
  SaveStep fault = SaveStep::None;
  std::string newerStore;  // a store of a newer game version found at load: never written over
  std::string notSaving;   // why this run keeps nothing (another process, no folder, a newer store)
  int lockFd = -1;         // the advisory lock on the folder, held from the first load on

  // Made once per process; the exit flush may log, and the log, a process object too, is
  // never destroyed, so it is there when the flush runs.
  State() {
    std::atexit([] { PlayerPrefs::flushAtExit(); });
  }

  void processReset() {
    store = {};
    loaded = false;
    dirty = false;
    calls.clear();
    fault = SaveStep::None;
    newerStore.clear();
    notSaving.clear();
    unlock();
  }

  void unlock() {
    if (lockFd >= 0) ::close(lockFd);  // closing the last descriptor drops the lock
    lockFd = -1;
  }
};

State& state() { return processObject<State>(); }

std::string errnoText(int err) { return std::strerror(err); }

// Empty when the environment names no home at all: the run then saves nothing.
std::string defaultDirectory() {
  std::string base = baseFolder("XDG_DATA_HOME", ".local/share");
  return base.empty() ? base : base + "/robodig";
}

std::string folder() {
  const auto& d = state().directory;
  return d.empty() ? defaultDirectory() : d;
}

std::string storeFile() {
  std::string dir = folder();
  return dir.empty() ? dir : dir + "/" + kStoreName;
}

// XORs each byte in and then multiplies; the product wraps modulo 2^64, which is defined for
// unsigned arithmetic. Stored checksums depend on both constants, so changing either makes decode
// reject every existing file.
uint64_t fnv1a64(std::string_view bytes) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string hex64(uint64_t v) {
  static const char* digits = "0123456789abcdef";
  std::string out(16, '0');
  // Fills from the right, four bits at a time, so leading zeros stay: 255 gives fourteen zeros and
  // then ff.
  for (int i = 15; i >= 0; --i, v >>= 4) out[size_t(i)] = digits[v & 15];
  return out;
}

// Invalid UTF-8 in a key or value is written as U+FFFD rather than failing the whole save.
std::string canonical(const Json& data) { return data.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Hashes a fresh compact dump rather than the bytes of the file, so the tabs that encode writes do
// not matter when decode computes the sum again.
std::string checksumOf(const Json& data) { return "fnv1a64:" + hex64(fnv1a64(canonical(data))); }

std::string encode(const Store& s) {
  // Both objects exist from the start, so an empty store still writes them as {} and not as null.
  Json data = {{"ints", Json::object()}, {"strings", Json::object()}};
  for (auto& [k, v] : s.ints) data["ints"][k] = v;
  for (auto& [k, v] : s.strings) data["strings"][k] = v;
  Json file = {{"format", kFormat}, {"version", kVersion}, {"checksum", checksumOf(data)}, {"data", data}};
  return file.dump(1, '\t', false, Json::error_handler_t::replace) + "\n";
}

// The store in `text`, or the reason it cannot be used. `newer` is set when the file is a
// store of a later format version, which this game cannot read but must not destroy.
Result<Store> decode(const std::string& text, bool* newer = nullptr) {
  if (text.empty()) return Error{"the file is empty"};
  auto parsed = parseJson(text, kStoreName);
  if (!parsed) return Error{fmt("not valid JSON: {}; it may be truncated", parsed.error())};
  const Json& file = parsed.value();
  if (!file.is_object()) return Error{"not a preferences file"};
  auto format = file.find("format");
  if (format == file.end() || !format->is_string() || format->get<std::string>() != kFormat)
    return Error{"not a preferences file"};
  auto v = file.find("version");
  if (v == file.end() || !v->is_number_integer()) return Error{"no format version"};
  // Checked before the checksum and the data, whose form a later version may have changed. An
  // unsigned number is compared as uint64_t because a huge one would turn negative as int64_t.
  // Version 2 sets newer; 0 or -1 goes on to the next check and is refused as a plain mismatch.
  if (v->is_number_unsigned() ? v->get<uint64_t>() > uint64_t(kVersion) : v->get<int64_t>() > kVersion) {
    if (newer) *newer = true;
    return Error{fmt("it was written by a newer version of the game (format version {})", v->dump())};
  }
  if (v->get<int64_t>() != kVersion) return Error{fmt("format version {} is not {}", v->get<int64_t>(), kVersion)};
  auto data = file.find("data");
  auto sum = file.find("checksum");
  if (data == file.end() || !data->is_object()) return Error{"no \"data\" object"};
  if (sum == file.end() || !sum->is_string()) return Error{"no checksum"};
  if (sum->get<std::string>() != checksumOf(*data)) return Error{"the checksum does not match the contents"};
  Store s;
  // A missing "ints" or "strings" is accepted as empty, but one bad entry in either rejects the
  // whole file, so a store is never half loaded.
  if (auto ints = data->find("ints"); ints != data->end()) {
    if (!ints->is_object()) return Error{"\"data.ints\" is not an object"};
    for (auto& [k, val] : ints->items()) {
      // Non-negative numbers are parsed as unsigned: 2147483647 fits and 2147483648 does not.
      // Negative ones take the signed test, down to -2147483648, and 1.5 fails as no integer.
      bool fits = val.is_number_unsigned()
                      ? val.get<uint64_t>() <= uint64_t(INT32_MAX)
                      : val.is_number_integer() && val.get<int64_t>() >= INT32_MIN && val.get<int64_t>() <= INT32_MAX;
      if (!fits) return Error{fmt("\"data.ints.{}\" is not a 32-bit integer", k)};
      s.ints[k] = int(val.get<int64_t>());
    }
  }
  if (auto strs = data->find("strings"); strs != data->end()) {
    if (!strs->is_object()) return Error{"\"data.strings\" is not an object"};
    for (auto& [k, val] : strs->items()) {
      if (!val.is_string()) return Error{fmt("\"data.strings.{}\" is not a string", k)};
      s.strings[k] = val.get<std::string>();
    }
  }
  return s;
}

// Unusable: there is something at the name, but not a store (a FIFO, a device, a huge file).
enum class ReadOutcome { Missing, Read, Failed, Unusable };

constexpr size_t kMaxStoreBytes = size_t(16) << 20;  // a store holds a few keys; anything larger is damage

// What reading a candidate file gave: its text, or why there is none.
struct FileRead {
  ReadOutcome outcome = ReadOutcome::Missing;
  std::string text;
  std::string why;  ///< for Failed and Unusable
};

FileRead readFile(const std::string& path) {
  // Non-blocking: a FIFO put at the name must not stop the game.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return {};
    return {ReadOutcome::Failed, "", errnoText(errno)};
  }
  struct stat st{};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    // A folder is not moved: the save that must replace it fails and says so.
    ::close(fd);
    return {ReadOutcome::Failed, "", errnoText(EISDIR)};
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) > kMaxStoreBytes) {
    ::close(fd);
    return {ReadOutcome::Unusable, "", S_ISREG(st.st_mode) ? "the file is far too large for a store" : "it is not a regular file"};
  }
  FileRead r{ReadOutcome::Read, "", ""};
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      return {ReadOutcome::Failed, "", errnoText(err)};
    }
    if (n == 0) break;
    r.text.append(buf, size_t(n));
  }
  ::close(fd);
  return r;
}

// Moves a damaged file out of the way under a name that says when and why; false when the
// rename failed (the file then stays where it was).
bool setAside(const std::string& path) {
  auto moved = setFileAside(path, "corrupt");
  if (!moved) {
    logError(fmt("PlayerPrefs: could not move the damaged file aside: {}", moved.error()));
    return false;
  }
  logError(fmt("PlayerPrefs: kept the damaged file as {}", moved.value()));
  return true;
}

// Reads one candidate file. A damaged one is logged and set aside.
std::optional<Store> tryLoad(const std::string& path) {
  auto [outcome, text, why] = readFile(path);
  switch (outcome) {
    case ReadOutcome::Missing:
      return std::nullopt;
    case ReadOutcome::Failed:
      logError(fmt("PlayerPrefs: cannot read {}: {}", path, why));
      return std::nullopt;
    case ReadOutcome::Read:
    case ReadOutcome::Unusable:
      break;
  }
  bool newer = false;
  auto store = why.empty() ? decode(text, &newer) : Result<Store>(Error{why});
  if (store.ok()) return std::move(store.value());
  if (newer) {
    logError(fmt("PlayerPrefs: {}: {}; the game plays from the default progress and leaves the file as it is", path,
                 store.error()));
    state().newerStore = path;
    if (state().notSaving.empty())
      state().notSaving = "the saved progress is from a newer version of the game; this one plays without saving";
    return std::nullopt;
  }
  logError(fmt("PlayerPrefs: {} is damaged ({}); it is not used", path, store.error()));
  // A run that saves nothing changes nothing in the folder either (another copy owns it).
  if (state().notSaving.empty()) setAside(path);
  return std::nullopt;
}

bool makeFolders(const std::string& path);

// Takes the advisory lock on the save folder, so that a second game on the same folder
// cannot write over the first one's progress. False (and `why`) when another process holds
// it. A folder that cannot be made or locked is left to the saves, which report it.
bool lockFolder(const std::string& dir, std::string& why) {
  auto& s = state();
  if (s.lockFd >= 0) return true;
  if (!makeFolders(dir)) return true;
  const std::string path = dir + "/" + kLockName;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return true;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    s.lockFd = fd;
    return true;
  }
  int err = errno;
  ::close(fd);
  if (err != EWOULDBLOCK) return true;
  why = fmt("another copy of the game is playing from the save folder {}; this one plays without saving", dir);
  return false;
}

void ensureLoaded() {
  auto& s = state();
  if (s.loaded) return;
  s.loaded = true;
  s.dirty = false;
  const std::string main = storeFile();
  if (main.empty()) {
    s.notSaving = "there is no home folder (HOME is unset or not a path, and the account has none) and no "
                  "XDG_DATA_HOME; the game plays without saving";
    logError("PlayerPrefs: " + s.notSaving);
    s.store = {};
    return;
  }
  if (std::string why; !lockFolder(folder(), why)) {
    s.notSaving = why;
    logError("PlayerPrefs: " + why);
  }
  if (auto st = tryLoad(main)) {
    s.store = std::move(*st);
    return;
  }
  if (!s.newerStore.empty()) {
    s.store = {};
    return;
  }
  if (auto st = tryLoad(main + ".bak")) {
    log(fmt("PlayerPrefs: restored the preferences from {}.bak", main));
    s.store = std::move(*st);
    s.dirty = true;  // the store itself is gone or damaged: write it again at the next save
    return;
  }
  s.store = {};
}

// ---- saving ----

struct SaveError {
  std::string what;
};

// The step set by failNextSave; save clears it after one attempt, whether or not that step was
// reached.
bool fault(SaveStep step) { return state().fault == step; }

// Every call here reports failure with errno set, so the caller can name the reason.
bool makeFolders(const std::string& path) {
  if (fault(SaveStep::MakeFolder)) return errno = EACCES, false;
  std::string partial;
  size_t pos = 0;
  while (pos != std::string::npos) {
    // Starting at pos + 1 skips a leading slash: "/a/b" gives "/a", then find returns npos and
    // substr yields the full "/a/b", which ends the loop.
    pos = path.find('/', pos + 1);
    partial = path.substr(0, pos);
    if (partial.empty()) continue;
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st;
  // mkdir reports EEXIST for a plain file too, so the final path must prove to be a folder; stat
  // follows links, so a link to a folder passes.
  if (::stat(path.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode)) return errno = ENOTDIR, false;
  return true;
}

bool writeAll(int fd, std::string_view bytes) {
  if (fault(SaveStep::WriteTemp)) return errno = ENOSPC, false;
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // write may take only part of the bytes; the rest goes out in the next round.
    bytes.remove_prefix(size_t(n));
  }
  return true;
}

// Writes `bytes` to a new temporary beside `target` and fsyncs it; its name goes to `temp`.
// On failure the temporary is removed.
std::optional<SaveError> writeDurable(const std::string& target, std::string_view bytes, bool isBackup,
                                      std::string& temp) {
  int fd = -1;
  std::string why;
  if (!isBackup && fault(SaveStep::CreateTemp)) {
    why = errnoText(EACCES);
  } else if (isBackup && fault(SaveStep::Backup)) {
    why = errnoText(ENOSPC);
  } else if (auto made = createTempBeside(target, 0600); made) {
    fd = made.value().fd;
    temp = made.value().path;
  } else {
    why = made.error();
  }
  if (fd < 0) return SaveError{fmt("cannot create a temporary file beside {}: {}", target, why)};
  auto fail = [&](const char* step) {
    SaveError e{fmt("{} {}: {}", step, temp, errnoText(errno))};
    ::close(fd);
    ::unlink(temp.c_str());
    return e;
  };
  if (!writeAll(fd, bytes)) return fail("cannot write");
  bool synced = isBackup || !fault(SaveStep::SyncTemp) ? ::fsync(fd) == 0 : (errno = EIO, false);
  if (!synced) return fail("cannot fsync");
  if (::close(fd) != 0) {
    SaveError e{fmt("cannot close {}: {}", temp, errnoText(errno))};
    ::unlink(temp.c_str());
    return e;
  }
  return std::nullopt;
}

// A rename changes the folder, not the file, so the folder needs its own fsync for the new name to
// survive a power loss.
std::optional<SaveError> syncFolder(const std::string& dir) {
  if (fault(SaveStep::SyncFolder)) return SaveError{fmt("cannot fsync the folder {}: {}", dir, errnoText(EIO))};
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return SaveError{fmt("cannot open the folder {}: {}", dir, errnoText(errno))};
  int rc = ::fsync(fd);
  int err = errno;
  ::close(fd);
  if (rc != 0) return SaveError{fmt("cannot fsync the folder {}: {}", dir, errnoText(err))};
  return std::nullopt;
}

// Keeps the store now on disk as the backup, when it is a good one. A damaged store is moved
// aside instead so that the rename that follows cannot destroy it.
std::optional<SaveError> backUpCurrent(const std::string& main) {
  auto [outcome, text, why] = readFile(main);
  switch (outcome) {
    case ReadOutcome::Missing:
      return std::nullopt;
    case ReadOutcome::Failed:
      return SaveError{fmt("cannot read the current {} to back it up: {}", main, why)};
    case ReadOutcome::Read:
    case ReadOutcome::Unusable:
      break;
  }
  bool newer = false;
  if (auto ok = why.empty() ? decode(text, &newer) : Result<Store>(Error{why}); !ok.ok()) {
    if (newer) return SaveError{fmt("{} was written by a newer version of the game; it is not written over", main)};
    logError(fmt("PlayerPrefs: {} is damaged ({}); it is not used", main, ok.error()));
    if (!setAside(main)) return SaveError{fmt("cannot move the damaged {} aside", main)};
    return std::nullopt;
  }
  const std::string bak = main + ".bak";
  std::string bakTemp;
  if (auto e = writeDurable(bak, text, true, bakTemp)) return e;
  if (::rename(bakTemp.c_str(), bak.c_str()) != 0) {
    SaveError e{fmt("cannot rename {} to {}: {}", bakTemp, bak, errnoText(errno))};
    ::unlink(bakTemp.c_str());
    return e;
  }
  return std::nullopt;
}

std::optional<SaveError> writeStore(const Store& store) {
  const std::string dir = folder(), main = dir + "/" + kStoreName;
  if (!makeFolders(dir)) return SaveError{fmt("cannot create the folder {}: {}", dir, errnoText(errno))};
  std::string temp;
  if (auto e = writeDurable(main, encode(store), false, temp)) return e;
  if (auto e = backUpCurrent(main)) {
    ::unlink(temp.c_str());
    return e;
  }
  if (fault(SaveStep::Rename) || ::rename(temp.c_str(), main.c_str()) != 0) {
    int err = fault(SaveStep::Rename) ? EIO : errno;
    ::unlink(temp.c_str());
    return SaveError{fmt("cannot rename {} to {}: {}", temp, main, errnoText(err))};
  }
  return syncFolder(dir);
}

void record(std::string text) { state().calls.push_back(std::move(text)); }

}  // namespace

int PlayerPrefs::getInt(std::string_view key, int fallback) {
  ensureLoaded();
  record(fmt("getInt {}", key));
  auto& ints = state().store.ints;
  auto it = ints.find(key);
  return it == ints.end() ? fallback : it->second;
}

void PlayerPrefs::setInt(std::string_view key, int value) {
  ensureLoaded();
  record(fmt("setInt {} {}", key, value));
  auto& s = state();
  s.store.strings.erase(std::string(key));
  auto [it, inserted] = s.store.ints.try_emplace(std::string(key), value);
  // try_emplace leaves an existing value alone, so the old and new values can be compared here;
  // setting an equal value does not make the store dirty. A key that changes from string to
  // integer is newly inserted and so counts as a change.
  if (inserted || it->second != value) s.dirty = true;
  it->second = value;
}

std::string PlayerPrefs::getString(std::string_view key, std::string_view fallback) {
  ensureLoaded();
  record(fmt("getString {}", key));
  auto& strs = state().store.strings;
  auto it = strs.find(key);
  return it == strs.end() ? std::string(fallback) : it->second;
}

void PlayerPrefs::setString(std::string_view key, std::string_view value) {
  ensureLoaded();
  record(fmt("setString {} {}", key, value));
  auto& s = state();
  s.store.ints.erase(std::string(key));
  auto [it, inserted] = s.store.strings.try_emplace(std::string(key), value);
  if (inserted || it->second != value) s.dirty = true;
  it->second = value;
}

bool PlayerPrefs::hasKey(std::string_view key) {
  ensureLoaded();
  record(fmt("hasKey {}", key));
  auto& st = state().store;
  return st.ints.find(key) != st.ints.end() || st.strings.find(key) != st.strings.end();
}

void PlayerPrefs::deleteKey(std::string_view key) {
  ensureLoaded();
  record(fmt("deleteKey {}", key));
  auto& s = state();
  // The counts are added rather than joined with ||, so both erasures run.
  if (s.store.ints.erase(std::string(key)) + s.store.strings.erase(std::string(key)) > 0) s.dirty = true;
}

void PlayerPrefs::deleteAll() {
  ensureLoaded();
  record("deleteAll");
  auto& s = state();
  if (!s.store.ints.empty() || !s.store.strings.empty()) s.dirty = true;
  s.store = {};
}

Status PlayerPrefs::save() {
  ensureLoaded();
  record("save");
  auto& s = state();
  if (!s.notSaving.empty()) {
    // Another process's or a newer game's store stays as it is; this run's progress is not kept.
    s.fault = SaveStep::None;
    s.dirty = false;
    return Status::success();
  }
  auto err = writeStore(s.store);
  s.fault = SaveStep::None;
  if (err) {
    std::string msg = fmt("PlayerPrefs: saving {} failed: {}", storeFile(), err->what);
    logError(msg);
    return Error{msg};
  }
  s.dirty = false;
  return Status::success();
}

// Does not load, so it is false before the first key access; a store restored from the backup
// counts as unsaved.
bool PlayerPrefs::hasUnsavedChanges() { return state().dirty; }

bool PlayerPrefs::keepsNewerStore() {
  ensureLoaded();
  return !state().newerStore.empty();
}

std::string PlayerPrefs::notSavingReason() {
  ensureLoaded();
  return state().notSaving;
}

void PlayerPrefs::setDirectory(const std::string& path) {
  auto& s = state();
  s.directory = path;
  while (s.directory.size() > 1 && s.directory.back() == '/') s.directory.pop_back();
  s.store = {};
  s.loaded = false;
  s.dirty = false;
  s.newerStore.clear();
  s.notSaving.clear();
  s.unlock();
}

std::string PlayerPrefs::directory() { return folder(); }
std::string PlayerPrefs::storePath() { return storeFile(); }

void PlayerPrefs::flushAtExit() {
  // save has already logged any failure, and nothing at exit could act on the result.
  if (state().dirty) (void)save();
}

const std::vector<std::string>& PlayerPrefs::calls() { return state().calls; }
void PlayerPrefs::clearCalls() { state().calls.clear(); }
void PlayerPrefs::failNextSave(SaveStep step) { state().fault = step; }

}  // namespace eng
