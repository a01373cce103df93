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
  float renderScale = 1;         ///< share of the window's width and height the 3D view is drawn at, 0.5..1 (options screen)
  bool keyHints = true;          ///< the desktop's key-hint strip is shown (its key toggles it)
  int frameCap = 0;              ///< frames per second when the game sets no target; 0: display pace
  nlohmann::json bindings;       ///< the player's own controls over assets/input.json (InputBindings form); null: none

  /// Largest window side and position read from the file (8K displays side by side fit);
  /// a field past its range falls back to its default.
  static constexpr int kMaxSize = 16384;
  static constexpr int kMaxPosition = 32767;

  /// $XDG_CONFIG_HOME/robodig/settings.json, else <home>/.config/robodig/settings.json
  /// (home from $HOME, else the password database); empty when there is no home at all.
  static std::string defaultPath();
  /// Reads the file; a missing file gives the defaults. A damaged or unreadable one gives the
  /// defaults too, and is moved aside to "settings.json.corrupt-<UTC time>" with one error
  /// line naming both, so the save at exit does not destroy it. An empty path (no home
  /// folder) gives the defaults and says once that settings are not saved.
  static MachineSettings load(const std::string& path);
  /// Writes a new temporary file beside it, flushes it to disk and renames it over the old
  /// one. An empty path writes nothing.
  Status save(const std::string& path) const;
};

}  // namespace eng
