// Reads back what was drawn and writes it as a PNG: F12 screenshots into the data folder,
// --screenshot FILE --at-frame N, and the tests that look at a drawn frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace eng {

/// RGBA8 pixels, first row at the top.
struct PixelImage {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
};

/// Screen capture and PNG writing.
class Screenshot {
 public:
  /// The current GL read framebuffer (back buffer after drawing), flipped to top-first rows.
  static PixelImage capture(int width, int height);
  /// Writes a PNG at a path the player named (--screenshot), replacing a file there; the
  /// error names the file.
  static Status writePng(const PixelImage& image, const std::string& path);
  /// Writes a new PNG "<folder>/screenshots/robodig-YYYYMMDD-HHMMSS.png" (with "-2", "-3"...
  /// when the name is taken), creating the folder. The file is created exclusively: never
  /// over an existing file and never through a link at that name. Returns its path.
  static Result<std::string> writeNewPng(const PixelImage& image, const std::string& folder);
};

}  // namespace eng
