#include "engine/services/player_prefs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/process.h"
#include "tests/engine/services/save_folder_fixture.h"
#include "tests/support/world_fixture.h"

namespace fs = std::filesystem;
using eng::PlayerPrefs;

namespace {

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened yields an empty
// string, so comparing two absent files also succeeds.
std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Truncates first, so a shorter text leaves no tail of the old content behind.
void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Looks at error lines alone and at the whole log so far, so a test that repeats a scenario has to
// clear the log before each round.
bool loggedErrorContaining(const std::string& part) {
  for (auto& l : eng::Log::lines())
    if (l.error && l.text.find(part) != std::string::npos) return true;
  return false;
}

// A fresh save folder per test; the in-memory store is forgotten before and after, so nothing
// pending is flushed into the folder at exit.
class Prefs : public eng::test::World {
 protected:
  // The members are initialised before this body runs, so the folder already exists here.
  Prefs() { PlayerPrefs::setDirectory(dir.string()); }
  // Runs before the members are destroyed, so the store is forgotten while its temporary folder is
  // still there.
  ~Prefs() override { eng::resetProcess(); }

  fs::path store() const { return dir / "prefs.json"; }
  fs::path backup() const { return dir / "prefs.json.bak"; }
  // Files whose names start with `prefix`, other than the store and its backup.
  std::vector<fs::path> filesStarting(const std::string& prefix) const {
    // rfind with position 0 can match at the very start of the name and nowhere else, which makes
    // it a prefix test. Directory order is unspecified, so callers check the count before using an
    // element.
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    return out;
  }
  // Saves level = `level` and checks it worked.
  void saveLevel(int level) {
    // A failed ASSERT leaves this helper but not the calling test, which carries on with its own
    // checks.
    PlayerPrefs::setInt("level", level);
    ASSERT_TRUE(PlayerPrefs::save().ok());
  }
  // As a new run of the program sees the folder.
  void restart() { eng::resetProcess(); }

  // Must stay declared before dir, which is initialised from its path.
  eng::test::TempDir tmp_{"robodig-prefs"};
  fs::path dir = tmp_.path();
};

TEST_F(Prefs, ValuesSurviveARestartAndKindsReplaceEachOther) {
  EXPECT_EQ(PlayerPrefs::getInt("level", 1), 1);
  EXPECT_FALSE(PlayerPrefs::hasKey("level"));
  PlayerPrefs::setInt("level", 4);
  // The smallest 32-bit int, written as a subtraction because 2147483648 does not fit in an int
  // before the minus sign is applied.
  PlayerPrefs::setInt("coins", -2147483647 - 1);
  // The quotes need escaping in the stored text and the last two bytes form one UTF-8 character;
  // both must come back unchanged.
  PlayerPrefs::setString("name", "Dig \"R\" \xc3\xa9");
  PlayerPrefs::setInt("gone", 9);
  PlayerPrefs::deleteKey("gone");
  // One key holds one kind of value: the int set next replaces the text instead of living beside
  // it.
  PlayerPrefs::setString("swap", "text");
  PlayerPrefs::setInt("swap", 3);
  EXPECT_TRUE(PlayerPrefs::hasUnsavedChanges());
  ASSERT_TRUE(PlayerPrefs::save().ok());
  EXPECT_FALSE(PlayerPrefs::hasUnsavedChanges());

  // From here on the values have to come from the file, because the in-memory store is gone.
  restart();
  EXPECT_EQ(PlayerPrefs::getInt("level", 1), 4);
  EXPECT_EQ(PlayerPrefs::getInt("coins"), -2147483647 - 1);
  EXPECT_EQ(PlayerPrefs::getString("name"), "Dig \"R\" \xc3\xa9");
  EXPECT_FALSE(PlayerPrefs::hasKey("gone"));
  EXPECT_EQ(PlayerPrefs::getInt("swap"), 3);
  // A key that holds an int reads as absent through getString, so the caller's default comes back
  // and no conversion is made.
  EXPECT_EQ(PlayerPrefs::getString("swap", "none"), "none");
  EXPECT_EQ(PlayerPrefs::getString("level", "x"), "x");
  EXPECT_TRUE(filesStarting("prefs.json.tmp").empty());

  PlayerPrefs::deleteAll();
  ASSERT_TRUE(PlayerPrefs::save().ok());
  restart();
  EXPECT_FALSE(PlayerPrefs::hasKey("level"));
  EXPECT_FALSE(PlayerPrefs::hasKey("name"));
  // The store being replaced was good, so it is the backup now.
  EXPECT_NE(readBytes(backup()).find("\"level\""), std::string::npos);
}

TEST_F(Prefs, RecordsCallsInOrder) {
  PlayerPrefs::setInt("coins", 5);
  (void)PlayerPrefs::getInt("coins");
  (void)PlayerPrefs::save();
  // Reads are recorded as well as writes, and the default passed to getInt is not part of the
  // record.
  EXPECT_EQ(PlayerPrefs::calls(), (std::vector<std::string>{"setInt coins 5", "getInt coins", "save"}));
}

TEST_F(Prefs, ADamagedStoreIsSetAsideAndTheBackupUsed) {
  // damage receives the text of a healthy store and returns what is to be written in its place.
  struct Case {
    const char* name;
    std::function<std::string(std::string)> damage;
  };
  // The cases range from text that does not parse to text that parses but must still be refused,
  // such as a changed digit, a repeated key or another kind of document. The binary case passes
  // its length because its first byte is zero and would otherwise end the string at once.
  const std::vector<Case> cases = {
      {"truncated", [](std::string s) { return s.substr(0, s.size() / 2); }},
      {"flipped digit",
       [](std::string s) {
         // The quoted key takes 7 characters, the colon and the space 2 more, so offset 9 is the
         // digit. The result is still well formed, so a syntax check alone would let the 7
         // through.
         s[s.find("\"level\": 2") + 9] = '7';
         return s;
       }},
      {"empty", [](std::string) { return std::string(); }},
      {"older unknown version",
       [](std::string s) {
         // 12 is the length of the searched text, quotes, colon, space and digit included.
         s.replace(s.find("\"version\": 1"), 12, "\"version\": 0");
         return s;
       }},
      {"not a preferences file", [](std::string) { return std::string("[1, 2, 3]"); }},
      {"binary garbage", [](std::string) { return std::string("\x00\xff\x13", 3); }},
      {"a number past a double",
       [](std::string s) {
         // A double ends near 1.8e308, so 1e400 has no finite value although it is valid JSON
         // syntax.
         s.replace(s.find("\"level\": 2"), 10, "\"level\": 1e400");
         return s;
       }},
      {"a key given twice",
       [](std::string s) {
         // Both entries carry the same value, so the repetition itself has to be the reason for
         // refusal.
         s.replace(s.find("\"level\": 2"), 10, "\"level\": 2, \"level\": 2");
         return s;
       }},
      {"nested past any depth", [](std::string) { return std::string(100000, '[') + std::string(100000, ']'); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round starts with an empty folder, a forgotten store and a clear log; leftovers of the
    // previous case would spoil the count of set-aside files and the search for an error.
    fs::remove_all(dir);
    fs::create_directories(dir);
    restart();
    eng::Log::clear();
    saveLevel(1);
    saveLevel(2);  // the store holds 2, the backup 1
    const std::string damaged = c.damage(readBytes(store()));
    writeBytes(store(), damaged);

    // Forgets the values in memory, so the next getInt has to face the damaged file.
    restart();
    // 1 is the backup's value; 2 would mean the damaged store was believed, 0 that the backup was
    // ignored.
    EXPECT_EQ(PlayerPrefs::getInt("level", 0), 1);
    EXPECT_TRUE(loggedErrorContaining(store().string()));
    auto aside = filesStarting("prefs.json.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    // The damaged bytes are moved aside unaltered, so nothing of the player's data is destroyed.
    EXPECT_EQ(readBytes(aside[0]), damaged);
    EXPECT_FALSE(fs::exists(store()));
    // Restored from the backup: the store is written again at the next save or exit.
    EXPECT_TRUE(PlayerPrefs::hasUnsavedChanges());
    ASSERT_TRUE(PlayerPrefs::save().ok());
    restart();
    EXPECT_EQ(PlayerPrefs::getInt("level", 0), 1);
  }
}

// Something at the store's name that is no store file: a FIFO (which would block a read for
// ever) or a file far too large is set aside like any damage, and the backup is used.
TEST_F(Prefs, AFifoOrAHugeFileAtTheStoreIsSetAsideNotWaitedOn) {
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"FIFO", [&] { ASSERT_EQ(::mkfifo(store().c_str(), 0600), 0); }},
      {"huge", [&] {
         std::ofstream out(store(), std::ios::binary);
         out.seekp(std::streamoff(64) << 20);
         out.put('x');
       }},
  };
  for (auto& [name, put] : cases) {
    SCOPED_TRACE(name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    restart();
    saveLevel(1);
    saveLevel(2);
    fs::remove(store());
    put();
    restart();
    EXPECT_EQ(PlayerPrefs::getInt("level", 0), 1) << "from the backup";
    EXPECT_EQ(filesStarting("prefs.json.corrupt-").size(), 1u);
    ASSERT_TRUE(PlayerPrefs::save().ok());
    restart();
    EXPECT_EQ(PlayerPrefs::getInt("level", 0), 1);
  }
}

// A store of a later game version is not damage: it stays byte for byte, the game says so
// and plays from empty preferences, and no save (not even the one at exit) writes over it.
TEST_F(Prefs, AStoreOfANewerVersionIsLeftUntouched) {
  struct Case {
    const char* version;
    bool inBackupOnly;  // the store itself is gone; only its backup is there
  };
  // 2147483648 is one more than a 32-bit int can hold, so a version that overflows an int must
  // also count as newer and not as damage.
  const Case cases[] = {{"2", false}, {"9", false}, {"2147483648", false}, {"2", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.version) + (c.inBackupOnly ? " in the backup" : ""));
    fs::remove_all(dir);
    fs::create_directories(dir);
    restart();
    saveLevel(4);
    std::string newer = readBytes(store());
    // Changes the version alone; everything else is still the healthy store that was just saved.
    newer.replace(newer.find("\"version\": 1"), 12, std::string("\"version\": ") + c.version);
    const fs::path file = c.inBackupOnly ? backup() : store();
    // With the store gone, loading has to turn to the backup and meet the newer version there.
    if (c.inBackupOnly) fs::remove(store());
    writeBytes(file, newer);
    // Empty when there is no backup, in which case the later comparison shows that none was
    // created.
    const std::string backupBefore = readBytes(backup());

    restart();
    eng::Log::clear();
    EXPECT_EQ(PlayerPrefs::getInt("level", 0), 0) << "played from the defaults";
    EXPECT_TRUE(PlayerPrefs::keepsNewerStore());
    EXPECT_TRUE(loggedErrorContaining("newer version of the game"));
    // The value can still be changed in memory. The two writes that follow take the two routes to
    // disk, an explicit save and the flush at exit, and neither may touch the file.
    PlayerPrefs::setInt("level", 2);
    // Reports success although nothing is written, so callers do not treat a kept newer store as a
    // save error.
    EXPECT_TRUE(PlayerPrefs::save().ok());
    PlayerPrefs::setInt("level", 3);
    PlayerPrefs::flushAtExit();
    EXPECT_EQ(readBytes(file), newer);
    EXPECT_EQ(readBytes(backup()), c.inBackupOnly ? newer : backupBefore);
    // When the newer version sits in the backup, no store may appear beside it either.
    EXPECT_EQ(fs::exists(store()), !c.inBackupOnly);
    EXPECT_TRUE(filesStarting("prefs.json.corrupt-").empty());
    EXPECT_TRUE(filesStarting("prefs.json.tmp").empty());
  }
}

// The two saves are needed to have a backup at all: the second turns the first store into it. Each
// damaged file is then set aside under its own name.
TEST_F(Prefs, WithStoreAndBackupDamagedItStartsFromDefaults) {
  saveLevel(3);
  saveLevel(4);
  writeBytes(store(), "{\"format\": \"robodig-prefs\"");
  writeBytes(backup(), "");
  restart();
  EXPECT_EQ(PlayerPrefs::getInt("level", 1), 1);
  EXPECT_FALSE(PlayerPrefs::hasKey("level"));
  // The prefix does not match names that begin with prefs.json.bak, so the two counts stay
  // separate.
  EXPECT_EQ(filesStarting("prefs.json.corrupt-").size(), 1u);
  EXPECT_EQ(filesStarting("prefs.json.bak.corrupt-").size(), 1u);
}

TEST_F(Prefs, AnInterruptedSaveLeavesTheOldStore) {
  saveLevel(5);
  const std::string good = readBytes(store());
  // The program died after writing part of the temporary, before the rename.
  std::string next = good;
  next.replace(next.find("\"level\": 5"), 10, "\"level\": 6");
  // Cutting 20 bytes off the end leaves a temporary that is plainly incomplete, with the value 6
  // in it.
  writeBytes(dir / "prefs.json.tmp", next.substr(0, next.size() - 20));

  restart();
  // 5 comes from the untouched store; a 6 would mean the leftover temporary had been read.
  EXPECT_EQ(PlayerPrefs::getInt("level"), 5);
  EXPECT_FALSE(PlayerPrefs::hasUnsavedChanges());
  saveLevel(7);
  // The next good save must cope with the stale temporary and leave none behind.
  EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
  restart();
  EXPECT_EQ(PlayerPrefs::getInt("level"), 7);
}

TEST_F(Prefs, AFailedSaveReportsFailureAndKeepsTheOldStore) {
  using Step = PlayerPrefs::SaveStep;
  // The steps up to and including the rename, all of which leave the old store in place. The
  // folder sync comes after that point and has its own test.
  for (Step step : {Step::MakeFolder, Step::CreateTemp, Step::WriteTemp, Step::SyncTemp, Step::Backup, Step::Rename}) {
    SCOPED_TRACE(int(step));
    fs::remove_all(dir);
    fs::create_directories(dir);
    restart();
    eng::Log::clear();
    // Two saves give store and backup different contents, 2 and 1, so the checks below can tell
    // which file ended up where.
    saveLevel(1);
    saveLevel(2);
    const std::string oldStore = readBytes(store()), oldBackup = readBytes(backup());

    PlayerPrefs::setInt("level", 3);
    // The failure applies to one save; the retry at the end of the round runs without it and must
    // succeed.
    PlayerPrefs::failNextSave(step);
    eng::Status st = PlayerPrefs::save();
    EXPECT_FALSE(st.ok());
    EXPECT_NE(st.error().find(store().string()), std::string::npos) << st.error();
    EXPECT_TRUE(loggedErrorContaining(store().string()));
    EXPECT_EQ(readBytes(store()), oldStore);
    // Past the backup step the old store is already the backup, which is as good.
    EXPECT_EQ(readBytes(backup()), step == Step::Rename ? oldStore : oldBackup);
    EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
    EXPECT_FALSE(fs::exists(dir / "prefs.json.bak.tmp"));
    EXPECT_TRUE(PlayerPrefs::hasUnsavedChanges());
    EXPECT_EQ(PlayerPrefs::getInt("level"), 3);  // kept in memory for the next try

    ASSERT_TRUE(PlayerPrefs::save().ok());
    restart();
    EXPECT_EQ(PlayerPrefs::getInt("level"), 3);
  }
}

// The sync is the one step that can fail after the new store has its final name. The save
// therefore reports failure and keeps the changes marked as unsaved, yet a restart already reads
// the new value 2.
TEST_F(Prefs, AFailedFolderSyncIsReportedThoughTheNewStoreIsInPlace) {
  saveLevel(1);
  PlayerPrefs::setInt("level", 2);
  PlayerPrefs::failNextSave(PlayerPrefs::SaveStep::SyncFolder);
  EXPECT_FALSE(PlayerPrefs::save().ok());
  EXPECT_TRUE(PlayerPrefs::hasUnsavedChanges());
  restart();
  EXPECT_EQ(PlayerPrefs::getInt("level"), 2);
}

TEST_F(Prefs, AnUnwritableFolderFailsTheSaveAndLosesNothing) {
  // Real system failures, not injected ones. A full disk (no file may grow past 64 bytes):
  saveLevel(8);
  const std::string good = readBytes(store());
  {
    eng::test::FileSizeLimit full(64);
    PlayerPrefs::setInt("level", 9);
    eng::Status st = PlayerPrefs::save();
    EXPECT_FALSE(st.ok());
    EXPECT_NE(st.error().find("File too large"), std::string::npos) << st.error();
  }
  EXPECT_EQ(readBytes(store()), good);
  EXPECT_TRUE(filesStarting("prefs.json.tmp").empty());
  EXPECT_TRUE(PlayerPrefs::hasUnsavedChanges());
  restart();
  EXPECT_EQ(PlayerPrefs::getInt("level"), 8);

  // A folder that cannot exist, because a file sits where its parent should be:
  writeBytes(dir / "plain-file", "x");
  PlayerPrefs::setDirectory((dir / "plain-file" / "saves").string());
  PlayerPrefs::setInt("level", 2);
  eng::Status st = PlayerPrefs::save();
  EXPECT_FALSE(st.ok());
  EXPECT_NE(st.error().find("plain-file"), std::string::npos) << st.error();
  EXPECT_EQ(PlayerPrefs::getInt("level"), 2);
  restart();
  EXPECT_EQ(PlayerPrefs::getInt("level", 1), 1);
}

// Leftovers of saves that never finished must not block the saves after them: a stale link at
// the old fixed temporary name (pointing nowhere, or at a file outside the folder), a folder
// there, and an old unique temporary.
TEST_F(Prefs, StaleTemporariesNeitherBlockNorRedirectASave) {
  eng::test::TempDir outside{"robodig-outside"};
  const fs::path victim = outside.path() / "victim";
  writeBytes(victim, "keep");
  struct Case {
    const char* name;
    std::function<void()> leave;
  };
  const Case cases[] = {
      {"dangling link", [&] { fs::create_symlink(outside.path() / "nothing", dir / "prefs.json.tmp"); }},
      {"link to a file outside", [&] { fs::create_symlink(victim, dir / "prefs.json.tmp"); }},
      {"link at the backup's temporary", [&] { fs::create_symlink(victim, dir / "prefs.json.bak.tmp"); }},
      {"old unique temporary",
       [&] {
         writeBytes(dir / "prefs.json.tmp-Ab12Cd", "half");
         fs::last_write_time(dir / "prefs.json.tmp-Ab12Cd", fs::file_time_type::clock::now() - std::chrono::hours(1));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    saveLevel(1);
    c.leave();
    restart();
    saveLevel(2);
    saveLevel(3);
    restart();
    EXPECT_EQ(PlayerPrefs::getInt("level"), 3);
    EXPECT_TRUE(filesStarting("prefs.json.tmp").empty());
    EXPECT_TRUE(filesStarting("prefs.json.bak.tmp").empty());
    EXPECT_EQ(readBytes(victim), "keep");
  }
}

// Two copies of the game on one save folder: the second must not write over the first one's
// progress. It reads the saved progress, plays without saving, and says why.
TEST_F(Prefs, ASecondProcessOnTheFolderPlaysWithoutSaving) {
  saveLevel(4);
  const std::string firstStore = readBytes(store());
  // The first process: a lock on another open description conflicts with this process's too.
  int other = ::open((dir / "prefs.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(other, 0);
  restart();  // this process lets go of its own lock and now comes second
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  eng::Log::clear();
  EXPECT_EQ(PlayerPrefs::getInt("level"), 4);
  EXPECT_NE(PlayerPrefs::notSavingReason().find("another copy of the game"), std::string::npos);
  EXPECT_TRUE(loggedErrorContaining("plays without saving"));
  PlayerPrefs::setInt("level", 9);
  EXPECT_TRUE(PlayerPrefs::save().ok());
  PlayerPrefs::flushAtExit();
  EXPECT_EQ(readBytes(store()), firstStore);
  EXPECT_FALSE(fs::exists(backup()));
  // Nor does it move a store it cannot read: that is for the copy that owns the folder.
  writeBytes(store(), "{\"format\": \"robodig-prefs\"");
  restart();
  EXPECT_EQ(PlayerPrefs::getInt("level", 1), 1);
  EXPECT_TRUE(filesStarting("prefs.json.corrupt-").empty());
  EXPECT_TRUE(fs::exists(store()));

  // Once the first one has gone, the next run saves again.
  ::close(other);
  restart();
  EXPECT_EQ(PlayerPrefs::notSavingReason(), "");
  saveLevel(5);
  restart();
  EXPECT_EQ(PlayerPrefs::getInt("level"), 5);
}

TEST_F(Prefs, PendingChangesAreWrittenAtExit) {
  PlayerPrefs::setInt("coins", 40);
  PlayerPrefs::flushAtExit();
  EXPECT_FALSE(PlayerPrefs::hasUnsavedChanges());

  // A program that changes a key and exits without saving: the exit handler writes it.
  EXPECT_EXIT(
      {
        PlayerPrefs::setInt("coins", 41);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  // The exit test ran its statement in a child process, so this process still holds 40 in memory.
  // Forgetting that forces a read of the file the child wrote.
  restart();
  EXPECT_EQ(PlayerPrefs::getInt("coins"), 41);
}

// The folder by the base-directory rules: $XDG_DATA_HOME when it is a path from the root,
// else the home from $HOME when that is one, else the account's home from the password
// database; never the current folder or the root.
TEST_F(Prefs, TheDefaultFolderFollowsTheBaseDirectoryRules) {
  const passwd* pw = getpwuid(getuid());
  ASSERT_TRUE(pw && pw->pw_dir);
  const std::string account = std::string(pw->pw_dir) + "/.local/share/robodig";
  struct Case {
    const char* xdg;   // nullptr: unset
    const char* home;  // nullptr: unset
    std::string folder;
  };
  const Case cases[] = {
      {dir.c_str(), "/home/x", (dir / "robodig").string()},
      {"relative/path", "/home/x", "/home/x/.local/share/robodig"},
      {nullptr, nullptr, account},
      {"", "", account},
      {nullptr, "relative-home", account},
  };
  struct Env {
    std::string name, value;
    bool had;
  };
  std::vector<Env> saved;
  for (const char* n : {"XDG_DATA_HOME", "HOME"}) {
    const char* v = std::getenv(n);
    saved.push_back({n, v ? v : "", v != nullptr});
  }
  auto put = [](const char* n, const char* v) { v ? setenv(n, v, 1) : unsetenv(n); };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " / " + (c.home ? c.home : "(unset)"));
    put("XDG_DATA_HOME", c.xdg);
    put("HOME", c.home);
    PlayerPrefs::setDirectory("");
    EXPECT_EQ(PlayerPrefs::directory(), c.folder);
    EXPECT_EQ(PlayerPrefs::storePath(), c.folder + "/prefs.json");
  }
  for (auto& e : saved) put(e.name.c_str(), e.had ? e.value.c_str() : nullptr);
  PlayerPrefs::setDirectory(dir.string());
}

// An account with no home anywhere (no $HOME, no password entry): nothing is written
// anywhere, and the game says it plays without saving. Run as a user id the password
// database does not know, which needs root.
TEST_F(Prefs, WithNoHomeAtAllTheGamePlaysWithoutSaving) {
  if (getuid() != 0) GTEST_SKIP() << "needs root, to become a user the password database does not know";
  fs::permissions(dir, fs::perms::all);  // so that a save into the current folder would land here
  EXPECT_EXIT(
      {
        unsetenv("HOME");
        unsetenv("XDG_DATA_HOME");
        uid_t nobody = 54321;
        while (getpwuid(nobody)) ++nobody;
        if (chdir(dir.c_str()) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0) std::exit(3);
        PlayerPrefs::setDirectory("");
        bool ok = PlayerPrefs::directory().empty() &&
                  PlayerPrefs::notSavingReason().find("plays without saving") != std::string::npos &&
                  loggedErrorContaining("no home folder");
        PlayerPrefs::setInt("level", 3);
        ok = ok && PlayerPrefs::save().ok() && !PlayerPrefs::hasUnsavedChanges();
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  // Nothing in the folder it ran in (the current folder), nothing at the root.
  EXPECT_TRUE(fs::is_empty(dir));
  EXPECT_FALSE(fs::exists("/prefs.json"));
  EXPECT_FALSE(fs::exists("/.local/share/robodig"));
}

}  // namespace
