/*
 * Reads the framebuffer into memory, saves such an image as a PNG, and picks a file name that is
 * not yet taken.
 */
#include "engine/platform/screenshot.h"

#include <epoxy/gl.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace eng {

PixelImage Screenshot::capture(int width, int height) {
  PixelImage img;
  img.width = width;
  img.height = height;
  img.pixels.resize(size_t(width) * size_t(height) * 4);
  // Rows must arrive without padding, because the flip below steps by exactly width * 4 bytes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
  size_t row = size_t(width) * 4;
  std::vector<uint8_t> tmp(row);
  // GL returns the bottom row first, so rows are swapped in pairs. With 5 rows, 0 and 4 then 1 and
  // 3 trade places and row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = img.pixels.data() + size_t(y) * row;
    uint8_t* b = img.pixels.data() + size_t(height - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  // Blending can leave any alpha in the framebuffer; forcing 255 keeps the saved picture opaque.
  for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
  return img;
}

Status Screenshot::writePng(const PixelImage& image, const std::string& path) {
  if (image.width <= 0 || image.height <= 0) return Error{path + ": nothing was drawn to save"};
  std::error_code ec;
  std::filesystem::path p(path);
  // The error code is not checked here, since a folder that could not be made shows up as a failed
  // write below.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4))
    return Error{path + ": the screenshot could not be written"};
  return {};
}

std::string Screenshot::timestampedPath(const std::string& folder) {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  localtime_r(&now, &tm);
  char name[64];
  std::strftime(name, sizeof name, "robodig-%Y%m%d-%H%M%S", &tm);
  std::string base = folder + "/screenshots/" + name;
  std::string path = base + ".png";
  // A second shot within the same second gets "-2", the next "-3", so an existing file is not
  // overwritten.
  for (int i = 2; std::filesystem::exists(path); ++i) path = base + "-" + std::to_string(i) + ".png";
  return path;
}

}  // namespace eng
