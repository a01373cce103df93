/*
 * Copies the current GL read buffer into memory as top-first RGBA rows and saves such images as
 * PNG files. Both writers encode the whole PNG in memory before they touch the disk, then open a
 * descriptor and hand it to writeAndClose, which owns it from there. They differ in the opening:
 * writePng truncates what is at the given path, while writeNewPng tries names until an exclusive
 * create succeeds. Capturing needs a current GL context.
 */
#include "engine/platform/screenshot.h"

#include <epoxy/gl.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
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
  // Rows are packed without padding to match the size above; an alignment of 8 left set elsewhere
  // would pad odd widths and write past the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
  size_t row = size_t(width) * 4;
  std::vector<uint8_t> tmp(row);
  // GL gives the bottom row first, so rows swap in pairs around the middle: with height 5, 0 and 4
  // then 1 and 3 swap, and row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = img.pixels.data() + size_t(y) * row;
    uint8_t* b = img.pixels.data() + size_t(height - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  // Blending can leave any alpha in the framebuffer; forcing 255 keeps the PNG opaque.
  for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
  return img;
}

namespace {

void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// The path only labels the errors; writeNewPng passes its folder, as no file name is chosen yet.
Result<std::vector<uint8_t>> encodePng(const PixelImage& image, const std::string& path) {
  if (image.width <= 0 || image.height <= 0) return Error{path + ": nothing was drawn to save"};
  std::vector<uint8_t> png;
  if (!stbi_write_png_to_func(appendBytes, &png, image.width, image.height, 4, image.pixels.data(), image.width * 4))
    return Error{path + ": the screenshot could not be encoded"};
  return png;
}

// Writes `bytes` into the open file `fd` and closes it; the file is removed on failure.
Status writeAndClose(int fd, const std::vector<uint8_t>& bytes, const std::string& path) {
  size_t done = 0;
  while (done < bytes.size()) {
    // A write may take fewer bytes than asked, so the loop goes on from `done`; one interrupted by
    // a signal is tried again.
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of 0 bytes sets no errno, so it is reported as a full disk.
      int err = n < 0 ? errno : ENOSPC;
      ::close(fd);
      ::unlink(path.c_str());
      return Error{path + ": the screenshot could not be written: " + std::strerror(err)};
    }
    done += size_t(n);
  }
  if (::close(fd) != 0) {
    // Some file systems report a failed write only at close. errno is copied first because unlink
    // may change it.
    int err = errno;
    ::unlink(path.c_str());
    return Error{path + ": the screenshot could not be written: " + std::strerror(err)};
  }
  return {};
}

std::string timestamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  localtime_r(&now, &tm);
  char name[64];
  std::strftime(name, sizeof name, "robodig-%Y%m%d-%H%M%S", &tm);
  return name;
}

}  // namespace

Status Screenshot::writePng(const PixelImage& image, const std::string& path) {
  auto png = encodePng(image, path);
  if (!png) return Error{png.error()};
  std::error_code ec;
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Error{path + ": the screenshot could not be written: " + std::strerror(errno)};
  return writeAndClose(fd, png.value(), path);
}

Result<std::string> Screenshot::writeNewPng(const PixelImage& image, const std::string& folder) {
  const std::string dir = folder + "/screenshots";
  auto png = encodePng(image, dir);
  if (!png) return Error{png.error()};
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return Error{dir + ": the screenshots folder could not be made: " + ec.message()};
  const std::string base = dir + "/" + timestamp();
  // Only a taken name leads to the next suffix, from "-2" up to "-1000"; any other error ends the
  // search at once.
  for (int i = 1; i <= 1000; ++i) {
    std::string path = base + (i == 1 ? "" : "-" + std::to_string(i)) + ".png";
    // O_EXCL: a new file only, never one that is there, and never through a link at the name.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return Error{path + ": the screenshot could not be written: " + std::strerror(errno)};
    if (Status s = writeAndClose(fd, png.value(), path); !s) return Error{s.error()};
    return path;
  }
  return Error{base + ".png: the screenshot could not be written: every name of this second is taken"};
}

}  // namespace eng
