// Settings of this machine rather than of the player's progress: the window (fullscreen or
// its windowed place and size), pausing on focus loss, sound volume, the player's controls. Kept apart from the
// saved game in $XDG_CONFIG_HOME/robodig/settings.json; the program loads it at start and
// writes it (atomically) when the window changes and at exit.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/result.h"

namespace eng {

/// The machine settings file.
struct MachineSettings {
  bool fullscreen = true;  ///< borderless fullscreen on the window's display
  int windowX = -1;        ///< windowed position in screen points; -1 centres it
  int windowY = -1;
  int windowWidth = 1280;        ///< windowed size in screen points, >= 320
  int windowHeight = 720;        ///< >= 240
  int display = 0;               ///< display index the window was last on
  bool pauseOnFocusLoss = true;  ///< mute and pause the game while the window is in the background
  float volume = 1;              ///< master volume, 0..1
  float musicVolume = 1;         ///< music sources, 0..1 (options screen)
  float effectsVolume = 1;       ///< every other source, 0..1 (options screen)
  float uiScale = 1;             ///< multiplier on the UI's size, 0.75..1.5 (options screen)
  std::string quality = "high";  ///< graphics quality, "high" or "low" (options screen)
  bool keyHints = true;          ///< the desktop's key-hint strip is shown (its key toggles it)
  int frameCap = 0;              ///< frames per second when the game sets no target; 0: display pace
  nlohmann::json bindings;       ///< the player's own controls over assets/input.json (InputBindings form); null: none

  /// Largest window side and position read from the file (8K displays side by side fit);
  /// a field past its range falls back to its default.
  static constexpr int kMaxSize = 16384;
  static constexpr int kMaxPosition = 32767;

  /// $XDG_CONFIG_HOME/robodig/settings.json, or ~/.config/robodig/settings.json.
  static std::string defaultPath();
  /// Reads the file; a missing file gives the defaults, a damaged one the defaults and an
  /// error line naming the file (the damaged file is left for the next save to replace).
  static MachineSettings load(const std::string& path);
  /// Writes a temporary file beside it, flushes it to disk and renames it over the old one.
  Status save(const std::string& path) const;
};

}  // namespace eng
