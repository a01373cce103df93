// The replay reader: any text gives a replay or messages naming the line.
#include <string_view>

#include "engine/input/replay.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  auto r = eng::Replay::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.jsonl");
  if (r) (void)r.value().toText();
  return 0;
}
