// The program's side of the options screens: hands the player's part of the machine settings
// (volumes, fullscreen, UI scale, bindings) to the game through eng::PlayerSettings at start,
// and applies and saves what the game changes (mixer volumes, the window, the file).
#pragma once

#include <string>

#include "engine/platform/machine_settings.h"
#include "engine/platform/window.h"

namespace app {

/// Links the machine settings to eng::PlayerSettings for the life of this object.
class PlayerSettingsLink {
 public:
  /// `settings` and `window` (may be null) must outlive the link; `persist` false keeps the
  /// file untouched (headless and screenshot runs).
  PlayerSettingsLink(eng::MachineSettings& settings, std::string path, eng::Window* window, bool persist);
  ~PlayerSettingsLink();
  PlayerSettingsLink(const PlayerSettingsLink&) = delete;
  PlayerSettingsLink& operator=(const PlayerSettingsLink&) = delete;
};

}  // namespace app
