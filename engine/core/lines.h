// The one line splitter for text files read line by line (replays, traces, /proc files).
#pragma once

#include <string_view>
#include <vector>

namespace eng {

/// The lines of `text` without their "\n" (or "\r\n") ends. Empty lines are kept, so line k
/// of the file is element k - 1; a final line end adds no empty line after it.
std::vector<std::string_view> splitLines(std::string_view text);

}  // namespace eng
