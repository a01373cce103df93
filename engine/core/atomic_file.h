// Writing a file so that a crash or a full disk never leaves it half-written: the leaderboard,
// the machine settings and the scene writer all save through this.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/result.h"

namespace eng {

/// Writes `bytes` to a temporary file beside `path`, flushes it to disk, renames it over
/// `path` and flushes the folder, checking every step. On failure the temporary is removed,
/// the old file is left as it was, and the error names the file and the step.
Status writeFileAtomically(const std::string& path, std::string_view bytes, unsigned mode = 0644);

}  // namespace eng
