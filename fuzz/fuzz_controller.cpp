// The animator controller reader, through its asset loader: the input is a controller file
// in an assets folder of its own.
#include <string>

#include "engine/anim/animator_controller.h"
#include "engine/core/reflect.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quiet();
  const std::string root = fuzz::scratch();
  if (!fuzz::writeFile(root + "/controller.json", data, size)) return 0;
  eng::AssetLoaders::setRoot(root);
  (void)eng::AnimatorController::load("controller.json");
  eng::AssetLoaders::setRoot(ROBODIG_SOURCE_ASSETS);
  return 0;
}
