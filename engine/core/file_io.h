// Whole-file reads, and writes that a crash or a full disk never leave half-done. Loaders of
// settings, controllers and the leaderboard read through this; the leaderboard, the machine settings
// and the scene writer save through it.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/result.h"

namespace eng {

/// The whole content of a file, or an error naming it and why it could not be read.
Result<std::string> readTextFile(const std::string& path);

/// Writes `bytes` to a temporary file beside `path`, flushes it to disk, renames it over
/// `path` and flushes the folder, checking every step. On failure the temporary is removed,
/// the old file is left as it was, and the error names the file and the step.
Status writeFileAtomically(const std::string& path, std::string_view bytes, unsigned mode = 0644);

}  // namespace eng
