// An image asset: PNG files under assets/textures, decoded to RGBA8 on load. UI images,
// overlay textures and flares name them by asset path; the platform uploads each once to the
// GPU and keeps the handle in `gpuHandle`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace eng {

/// Decoded RGBA8 pixels, first row at the top.
class Texture {
 public:
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;     ///< width * height * 4 bytes
  std::string path;                ///< asset path it was loaded from
  mutable uint32_t gpuHandle = 0;  ///< the platform's texture name, 0 until uploaded
  uint32_t revision = 0;           ///< bumped each time live editing replaces the pixels in place

  /// Bounds no real asset reaches (4096 x 4096 is the largest texture the game would ship):
  /// larger images are refused from their header, before any pixel is decoded.
  static constexpr int kMaxSide = 8192;
  static constexpr int64_t kMaxPixels = int64_t(4096) * 4096 * 2;
  static constexpr uint64_t kMaxFileBytes = uint64_t(64) << 20;

  /// Decodes a PNG file; the error names the file and what went wrong.
  static Result<std::shared_ptr<Texture>> loadFile(const std::string& file);
  /// Decodes PNG bytes held in memory; `name` is used in errors.
  static Result<std::shared_ptr<Texture>> loadMemory(const uint8_t* data, size_t size, const std::string& name);
  /// A texture of one colour (fallbacks and tests).
  static std::shared_ptr<Texture> solid(int width, int height, uint32_t rgba);
  /// Registers the asset loader (asset path -> texture); runs on its own at start-up.
  static void registerLoader();
};

}  // namespace eng
