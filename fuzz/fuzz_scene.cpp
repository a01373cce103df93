// The scene and prefab loader: the input is loaded as a scene (its prefabs come from the
// shipped assets), stepped a few frames and cleared; then loaded again as a prefab object.
#include <string>

#include "engine/core/process.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  std::string text(reinterpret_cast<const char*>(data), size);
  {
    eng::World world(12345);
    world.setFrameTime(1.f / 60.f);
    if (auto scene = eng::SceneLoader::loadText(world, text, "fuzz_scene.json")) world.stepFrames(3);
    world.clear();
  }
  {
    eng::World world(12345);
    if (auto root = eng::SceneLoader::loadObjectText(world, text, "fuzz_prefab.json")) world.stepFrames(1);
    world.clear();
  }
  eng::resetProcess();
  return 0;
}
