/*
 * Cuts a text at its newlines in one pass. The results are views, so the text has to outlive them.
 */
#include "engine/core/lines.h"

namespace eng {

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.push_back(line);
    // Without a newline this lands past the end, which stops the loop.
    pos = end + 1;
  }
  return out;
}

}  // namespace eng
