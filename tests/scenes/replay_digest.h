// What a winning replay's run leaves behind, kept beside the replay so that any change to the
// outcome shows: the trace lines, and one hash per object (each root of the scene and each of
// its children) and per process-wide entry of every --inspect dump. Floats are rounded to
// kPrecision first, so the digest holds what a player could tell apart, not the last bits;
// object ids (which shift whenever a scene gains an object) are left out, and a reference
// names the path of the object it points to ("#PlayerRig/Tank", "#PlayerRig/Tank/Rigidbody").
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/reflect_json.h"
#include "engine/core/result.h"

namespace eng::test {

struct ProgramRun;

class ReplayDigest {
 public:
  /// Floats (positions in metres, angles in degrees, speeds, timers...) are rounded to this.
  static constexpr double kPrecision = 0.001;

  /// The digest of a run's trace and --inspect dumps.
  static ReplayDigest of(const ProgramRun& run);
  static ReplayDigest of(const std::vector<Json>& trace, const std::vector<Json>& dumps);
  /// A digest as text() wrote it; the error names the file and line.
  static Result<ReplayDigest> parse(const std::string& text, const std::string& file);

  /// The digest file: `header` as comment lines, then one line per trace line and per hash.
  std::string text(const std::string& header) const;
  /// What differs from `want`, one readable line per part (the trace line, or the frame and
  /// object path of a dump); empty when both are the same.
  std::vector<std::string> differencesFrom(const ReplayDigest& want) const;

  /// `j` with every float rounded to kPrecision (as a whole number of kPrecision steps).
  static Json rounded(const Json& j);
  /// A dump's object tree made comparable across scenes with other ids: rounded, without the
  /// objects' "id" entries, each "#id" or "#id/Type" reference written with the path of its
  /// object in place of the id ("#?" for an object outside the dump).
  static Json canonical(const Json& objects, const Json& ids);
  /// The path of every object of a dump's "objects" list, by its id: {"4294987410": "Rig/Arm"}.
  static Json pathsById(const Json& objects);

  std::vector<std::string> trace;                          ///< rounded trace lines, in order
  std::vector<std::pair<std::string, std::string>> parts;  ///< "frame:path" and its hash, in dump order
};

/// The --inspect flags a digest run adds: full dumps at a third, two thirds and the end of
/// `frames`.
std::string digestInspectArgs(int frames);

/// Compares the run of `replay` (a path ending in .jsonl) with the digest beside it
/// (`.digest`), failing with the replay's name and every part that differs. With
/// ROBODIG_REWRITE_DIGESTS=1 in the environment it writes the digest instead
/// (scripts/rewrite-replay-digests). `runArgs` goes into the digest's header.
void expectSameDigest(const std::string& replay, const ProgramRun& run, const std::string& runArgs);

}  // namespace eng::test
