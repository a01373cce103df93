// The PNG reader: any bytes give an image or a message naming the file.
#include "engine/render/texture.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  (void)eng::Texture::loadMemory(data, size, "fuzz.png");
  return 0;
}
