// The player's own machine settings that the game's options screens change: music and
// effects volume, fullscreen, UI scale, graphics quality and the player's key bindings. Game code cannot reach
// the platform layer, so it reads and changes them here; the program fills them from the
// machine settings file at start and listens for changes to apply and save them.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {

/// The values the options screens show and change.
struct PlayerSettingsValues {
  float musicVolume = 1;    ///< 0..1, scales sources marked as music
  float effectsVolume = 1;  ///< 0..1, scales every other source
  bool fullscreen = true;   ///< borderless fullscreen (windowed otherwise)
  float uiScale = 1;        ///< multiplier on every canvas' scale, kMinUiScale..kMaxUiScale
  /// Graphics quality: true draws the costly parts (multisampled edges, wide soft shadow
  /// edges, detail textures, clouds); false keeps the frame as cheap as the plain look.
  bool highQuality = true;
  /// Share of the window's width and height the 3D view is drawn at before it is stretched
  /// over the window, kMinRenderScale..1: a slow machine draws fewer pixels, the UI stays sharp.
  float renderScale = 1;
  bool keyHints = true;     ///< the desktop's key-hint strip is shown
  nlohmann::json bindings;  ///< the player's controls over assets/input.json (InputBindings form); null: none
};

/// Process-wide player settings, changed by the game and applied and saved by the program.
class PlayerSettings {
 public:
  static constexpr float kMinUiScale = 0.75f;
  static constexpr float kMaxUiScale = 1.5f;
  static constexpr float kMinRenderScale = 0.5f;

  /// The current values (defaults until the program loads its file).
  static const PlayerSettingsValues& values();
  /// The UI scale the canvases multiply their scale factor by.
  static float uiScale() { return values().uiScale; }

  /// Takes new values from the game (volumes and scale clamped to their ranges) and hands
  /// them to the program's listener, which applies and saves them.
  static void change(const PlayerSettingsValues& v);
  /// The program's start-up values; no listener is called.
  static void load(const PlayerSettingsValues& v);
  /// The program's listener for changes (one at a time; an empty function removes it).
  static void setListener(std::function<void(const PlayerSettingsValues&)> fn);

  /// "change" for every change, for tests.
  static const std::vector<std::string>& calls();

  /// The values clamped into their ranges (a bad file never yields a zero-size UI).
  static PlayerSettingsValues clamped(PlayerSettingsValues v);
};

}  // namespace eng
