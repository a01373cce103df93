// The game program itself run headless by a test: a fresh store in a temporary folder, no
// sound, a trace, and optionally a replay; what it printed, traced and dumped comes back.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflect_json.h"
#include "tests/support/temp_dir.h"

namespace eng::test {

struct ProgramRun {
  int status = -1;               ///< exit code; -1 when it did not exit by itself
  std::string output;            ///< standard output and error together
  std::vector<Json> trace;       ///< the --trace lines, in order
  std::vector<Json> dumps;       ///< one document per --inspect, in order
  std::unique_ptr<TempDir> dir;  ///< holds save/ (the store), replay, trace and output

  /// The dump asked for at `frame` whose object is named `name` ("120:Player"); null if none.
  const Json& dump(std::string_view frameAndName) const;
  /// That dump's "object" part (position, active, components...); null if none.
  const Json& object(std::string_view frameAndName) const;
  /// The store folder given with --save-dir.
  std::filesystem::path save() const { return dir->path() / "save"; }
};

/// Runs `binary --headless --fresh --no-sound --save-dir … --trace … [--replay …] args`, the
/// replay made of `replayLines` (none when empty; `args` may name a replay file instead).
ProgramRun runProgram(const std::string& binary, const std::string& args,
                      const std::vector<std::string>& replayLines = {});

/// Every JSON document --inspect printed in `text` (a dump opens with "{" alone on a line and
/// closes with "}" alone on a line; log lines between dumps are skipped).
std::vector<Json> inspectDumps(const std::string& text);

#ifdef ROBODIG_BINARY
/// The game program of this build.
inline ProgramRun runGame(const std::string& args, const std::vector<std::string>& replayLines = {}) {
  return runProgram(ROBODIG_BINARY, args, replayLines);
}
#endif

}  // namespace eng::test
