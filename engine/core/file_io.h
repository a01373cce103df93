// Whole-file reads, and writes that a crash or a full disk never leave half-done. Loaders of
// settings, controllers, replays and the leaderboard read through this; the leaderboard, the
// machine settings, the preferences store, replays and the scene writer save through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace eng {

/// What readTextFile accepts.
struct ReadLimits {
  size_t maxBytes = SIZE_MAX;  ///< a longer file (or endless stream) is refused, in bytes
  bool regularOnly = false;    ///< refuse FIFOs, devices, sockets and folders
};

/// The whole content of a file, or an error naming it and why it could not be read. The open
/// never waits: a FIFO without a writer reads as empty (or is refused with regularOnly).
Result<std::string> readTextFile(const std::string& path, const ReadLimits& limits = {});

/// The bytes of the file at `path` when it holds at most `maxBytes` (checked before any is
/// read). Errors name the file as `name` (the asset path a player or designer knows) and
/// call it `what`: "<name>: cannot open the <what>", "... cannot read the <what>", "... the
/// <what> is larger than <maxBytes in MB> MB".
Result<std::vector<uint8_t>> readBinaryFile(const std::string& path, uint64_t maxBytes, const std::string& name,
                                            std::string_view what);

/// Writes `bytes` to a new temporary file beside `path`, flushes it to disk, renames it over
/// `path` and flushes the folder, checking every step. On failure the temporary is removed,
/// the old file is left as it was, and the error names the file and the step.
Status writeFileAtomically(const std::string& path, std::string_view bytes, unsigned mode = 0644);

/// A file made for writing beside another one.
struct TempFile {
  int fd = -1;       ///< open for writing
  std::string path;  ///< "<target>.tmp-XXXXXX"
};

/// Creates a new, empty file with a unique name beside `target` ("<target>.tmp-XXXXXX"),
/// exclusively: never an existing file and never through a link. Leftover temporaries of
/// `target` from an interrupted save (the old fixed "<target>.tmp" and unique ones over a
/// minute old) are removed first.
Result<TempFile> createTempBeside(const std::string& target, unsigned mode = 0600);

/// Renames a damaged file to "<path>.<tag>-<UTC time>" (with "-2", "-3"... when that name is
/// taken) so that it can still be looked at; the new name, or why the rename failed.
Result<std::string> setFileAside(const std::string& path, std::string_view tag);

}  // namespace eng
