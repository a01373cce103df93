#include "engine/render/texture.h"

#include <algorithm>
#include <cstring>

#include "engine/core/file_io.h"
#include "engine/core/reflect.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace eng {

namespace {

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// Walks the chunks before the decoder does. A chunk whose length runs past the end of the
// file is an error here: the decoder would first grow its buffer to that length (gigabytes
// for a few bytes of file). Empty image-data chunks (legal) are dropped into `cleaned`: the
// decoder copies one into a buffer it has not made yet, a null pointer. `cleaned` stays
// empty when there is nothing to drop.
std::string scanChunks(const uint8_t* data, size_t size, std::vector<uint8_t>& cleaned) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
  if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return {};  // the decoder says what it is
  size_t pos = 8, copied = 0;
  while (pos + 8 <= size) {
    const uint32_t len = be32(data + pos);
    // Its data and check sum lie in the file; a chunk cut off before its check sum is still
    // checked (its data must fit in what is left).
    const size_t left = size - pos - 8;
    if (pos + 12 <= size ? len > left - 4 : len > left)
      return "the chunk at byte " + std::to_string(pos) + " claims " + std::to_string(len) +
             " bytes, past the end of the file";
    const size_t next = pos + 12 + len;
    const bool idat = std::memcmp(data + pos + 4, "IDAT", 4) == 0;
    if (len == 0 && idat) {
      cleaned.insert(cleaned.end(), data + copied, data + pos);
      copied = std::min(next, size);  // the last chunk may end before its check sum
    }
    if (std::memcmp(data + pos + 4, "IEND", 4) == 0) break;
    pos = next;
  }
  if (copied > 0) cleaned.insert(cleaned.end(), data + copied, data + size);
  return {};
}

}  // namespace

Result<std::shared_ptr<Texture>> Texture::loadMemory(const uint8_t* data, size_t size, const std::string& name) {
  std::vector<uint8_t> cleaned;
  if (std::string bad = scanChunks(data, size, cleaned); !bad.empty())
    return Error{name + ": not a readable PNG image (" + bad + ")"};
  if (!cleaned.empty()) return loadMemory(cleaned.data(), cleaned.size(), name);
  int w = 0, h = 0, n = 0;
  if (size > kMaxFileBytes)
    return Error{name + ": the image file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB"};
  // The header is read first: a small file may claim an image far larger than any asset.
  if (stbi_info_from_memory(data, int(size), &w, &h, &n) &&
      (w > kMaxSide || h > kMaxSide || int64_t(w) * int64_t(h) > kMaxPixels))
    return Error{name + ": the image is " + std::to_string(w) + " x " + std::to_string(h) +
                 " pixels; images are at most " + std::to_string(kMaxSide) + " pixels a side and " +
                 std::to_string(kMaxPixels) + " pixels in all"};
  stbi_uc* px = stbi_load_from_memory(data, int(size), &w, &h, &n, 4);
  if (!px) return Error{name + ": not a readable PNG image (" + stbi_failure_reason() + ")"};
  auto t = std::make_shared<Texture>();
  t->width = w;
  t->height = h;
  t->pixels.assign(px, px + size_t(w) * size_t(h) * 4);
  t->path = name;
  stbi_image_free(px);
  return t;
}

Result<std::shared_ptr<Texture>> Texture::loadFile(const std::string& file) {
  auto bytes = readBinaryFile(file, kMaxFileBytes, file, "image file");
  if (!bytes) return Error{bytes.error()};
  return loadMemory(bytes.value().data(), bytes.value().size(), file);
}

std::shared_ptr<Texture> Texture::solid(int width, int height, uint32_t rgba) {
  auto t = std::make_shared<Texture>();
  t->width = width;
  t->height = height;
  t->pixels.resize(size_t(width) * size_t(height) * 4);
  for (size_t i = 0; i < t->pixels.size(); i += 4) {
    t->pixels[i] = uint8_t(rgba >> 24);
    t->pixels[i + 1] = uint8_t(rgba >> 16);
    t->pixels[i + 2] = uint8_t(rgba >> 8);
    t->pixels[i + 3] = uint8_t(rgba);
  }
  return t;
}

void Texture::registerLoader() {
  AssetLoaders::set(typeid(Texture), [](const std::string& path) -> Result<std::shared_ptr<void>> {
    auto file = AssetLoaders::resolve(path);
    if (!file) return Error{file.error()};
    auto t = loadFile(file.value());
    if (!t) return Error{t.error()};
    t.value()->path = path;
    return std::shared_ptr<void>(t.value());
  });
}

namespace {
const bool kTextureLoader = (Texture::registerLoader(), true);
}

}  // namespace eng
