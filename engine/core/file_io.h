// Whole-file reads, and writes that a crash or a full disk never leave half-done. Loaders of
// settings, controllers and the leaderboard read through this; the leaderboard, the machine settings
// and the scene writer save through it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace eng {

/// The whole content of a file, or an error naming it and why it could not be read.
Result<std::string> readTextFile(const std::string& path);

/// The bytes of the file at `path` when it holds at most `maxBytes` (checked before any is
/// read). Errors name the file as `name` (the asset path a player or designer knows) and
/// call it `what`: "<name>: cannot open the <what>", "... cannot read the <what>", "... the
/// <what> is larger than <maxBytes in MB> MB".
Result<std::vector<uint8_t>> readBinaryFile(const std::string& path, uint64_t maxBytes, const std::string& name,
                                            std::string_view what);

/// Writes `bytes` to a temporary file beside `path`, flushes it to disk, renames it over
/// `path` and flushes the folder, checking every step. On failure the temporary is removed,
/// the old file is left as it was, and the error names the file and the step.
Status writeFileAtomically(const std::string& path, std::string_view bytes, unsigned mode = 0644);

}  // namespace eng
