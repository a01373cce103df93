// The JSON reader of scenes, prefabs and data files: any bytes give a tree or a message.
#include <string>

#include "engine/scene/json_tree.h"
#include "engine/scene/scene_loader.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  std::string text(reinterpret_cast<const char*>(data), size);
  auto tree = eng::JsonTree::parse(text, "fuzz.json");
  if (tree) (void)tree.value().toJson(tree.value().root()).dump();
  (void)eng::SceneLoader::parse(text, "fuzz.json");
  return 0;
}
