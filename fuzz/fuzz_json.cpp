// The JSON reader every data file goes through (the one-pass tree and parseJson on it): any
// bytes give a document or a message naming the file and the place.
#include <string>

#include "engine/core/json_tree.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  std::string text(reinterpret_cast<const char*>(data), size);
  auto tree = eng::JsonTree::parse(text, "fuzz.json");
  if (tree) (void)tree.value().toJson(tree.value().root()).dump();
  if (auto doc = eng::parseJson(text, "fuzz.json")) (void)doc.value().dump();
  return 0;
}
