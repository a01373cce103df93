// robodig: the game's program. Plays in a window, or runs headless for tests and tools.
#include <CLI/CLI.hpp>
#include <cstdio>

#include "engine/core/world.h"

int main(int argc, char** argv) {
  CLI::App app{"RoboDig"};
  bool headless = false, version = false, validate = false;
  int frames = 0;
  app.add_flag("--headless", headless, "run without a window");
  app.add_flag("--version", version, "print the version");
  app.add_flag("--validate", validate, "load every shipped file and report errors");
  app.add_option("--frames", frames, "frames to run");
  CLI11_PARSE(app, argc, argv);
  if (version) {
    std::printf("robodig %s\n", ROBODIG_VERSION);
    return 0;
  }
  eng::World world;
  for (int i = 0; i < frames; ++i) world.step();
  return 0;
}
