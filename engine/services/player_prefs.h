// The saved key-value store the game keeps its progress in (level reached, coins, rating
// answers). Game code reads and writes keys through it; the program sets the folder from
// --save-dir and flushes at exit; tests point it at a temporary folder.
// The store is one JSON file written atomically, with a checksum and a backup of the last
// good version, so a crash, a full disk or a damaged file never costs more than one save.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace eng {

/// Process-wide saved preferences: integer and string keys, loaded lazily from
/// `<directory>/prefs.json` on first use.
///
/// File layout: `{"format": "robodig-prefs", "version": 1, "checksum": "fnv1a64:<16 hex>",
/// "data": {"ints": {...}, "strings": {...}}}`; the checksum covers the compact dump of
/// "data" (keys sorted), so any change to a value is noticed.
///
/// Loading tries `prefs.json`, then `prefs.json.bak`, then starts empty. A file that cannot
/// be used (bad JSON, wrong checksum or version, truncated, empty) is logged as an error and
/// renamed to `prefs.json.corrupt-<UTC time>` (or `prefs.json.bak.corrupt-...`) so that it
/// can still be recovered by hand. A store of a newer format version is not damaged: it is
/// left where it is, the game says so once and plays from empty preferences without saving.
///
/// Saving writes a new temporary `prefs.json.tmp-XXXXXX` (created exclusively, never through
/// a link), fsyncs it, copies the current good store to `prefs.json.bak` (through its own
/// temporary), renames the temporary over `prefs.json` and fsyncs the folder. Any failure
/// before the rename removes the temporary and leaves the old store as it was.
///
/// The first use takes an advisory lock (`flock`) on `prefs.lock` in the folder and holds it
/// for the run. A second process on the same folder plays from the saved progress but saves
/// nothing, so it cannot write over the first one's; it says so once in the log and through
/// notSavingReason(), which the program shows on screen. A run with no folder at all (no home
/// in the environment or the password database) likewise plays without saving.
///
/// A key holds either an integer or a string; setting one kind replaces the other, and
/// reading the other kind returns the default.
class PlayerPrefs {
 public:
  /// Steps of a save, for tests that make one step fail as if the system call had.
  enum class SaveStep { None, MakeFolder, CreateTemp, WriteTemp, SyncTemp, Backup, Rename, SyncFolder };

  /// Integer under `key`, or `fallback` when the key is missing or holds a string.
  static int getInt(std::string_view key, int fallback = 0);
  static void setInt(std::string_view key, int value);
  /// String under `key`, or `fallback` when the key is missing or holds an integer.
  static std::string getString(std::string_view key, std::string_view fallback = "");
  static void setString(std::string_view key, std::string_view value);
  static bool hasKey(std::string_view key);
  static void deleteKey(std::string_view key);
  static void deleteAll();
  /// Writes the store to disk now. On failure the old file is kept, an error line naming the
  /// file and the reason is logged, and the changes stay pending (they are tried again at
  /// the next save and at exit). A failure of the final folder fsync is reported too, though
  /// the new store is already in place by then.
  static Status save();
  /// True when there are changes not yet written.
  static bool hasUnsavedChanges();
  /// True when the folder holds a store written by a newer version of the game: the game
  /// then plays from empty preferences, and save() writes nothing, so that store is kept.
  static bool keepsNewerStore();
  /// Why this run saves nothing (another process holds the folder, there is no folder, or
  /// the store is a newer game's); empty when saves are written.
  static std::string notSavingReason();

  /// Folder of the store (the program's --save-dir). Call it before the first use: the
  /// in-memory state is forgotten (not saved) and read again from the new folder.
  static void setDirectory(const std::string& path);
  /// The folder in use: the one set, else `$XDG_DATA_HOME/robodig`, else
  /// `<home>/.local/share/robodig` (home from $HOME, else the password database); empty
  /// when there is no home at all.
  static std::string directory();
  /// Full path of the store file; empty without a folder.
  static std::string storePath();

  /// Saves pending changes; the program calls it on a clean exit. It also runs from an
  /// atexit handler installed at first use, so a forgotten call loses nothing.
  static void flushAtExit();

  /// Every call made since the last process reset, as "setInt level 3", "getInt coins",
  /// "deleteKey coins", "deleteAll", "save", for tests of the game's saving code.
  static const std::vector<std::string>& calls();
  static void clearCalls();

  /// Makes step `step` of the next save fail as if the system had returned an error (tests).
  static void failNextSave(SaveStep step);
};

}  // namespace eng
