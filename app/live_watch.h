// The program's --watch mode: watches the assets folder and, after each frame, hands the
// files a designer changed to LiveReload, which validates and applies them to the running
// game (the game's hooks keep the player's form, the camera and the level's clock). F9
// switches watching on and off in a window. Nothing of it exists while watching is off.
#pragma once

#include <memory>
#include <string>

#include "engine/core/result.h"
#include "engine/core/world.h"
#include "engine/platform/file_watcher.h"
#include "engine/scene/live_reload.h"

namespace eng::app {

/// Live reloading of one World's assets.
class LiveWatch {
 public:
  /// Watches the assets folder for `world`; an error when the system cannot watch it.
  static Result<std::unique_ptr<LiveWatch>> open(World& world);

  /// After each step: finishes a rebuild begun last frame, then applies what changed since.
  /// Returns a line for the player's screen when something was applied or refused.
  std::string afterStep();

 private:
  LiveWatch(std::unique_ptr<FileWatcher> watcher, World& world);
  std::unique_ptr<FileWatcher> watcher_;
  LiveReload reload_;
};

}  // namespace eng::app
