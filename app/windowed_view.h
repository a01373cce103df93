// What a windowed run has beyond a headless one: the window and its placement in the machine
// settings, the desktop's events (keys, mouse, pads, focus, F11 full screen, F12 screenshot),
// the cursor, and drawing a frame (scene, UI, toast, --screenshot) with frame pacing. The
// frame loop in app/session.cpp is the same for both kinds of run and calls this when there
// is a window.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/options.h"
#include "engine/core/result.h"
#include "engine/platform/machine_settings.h"
#include "engine/services/cursor.h"

namespace eng {
class World;
class Window;
class GlRenderer;
class Painter;
class UiDrawer;
class SdlInput;
}  // namespace eng

namespace eng::app {

class WindowedView {
 public:
  using Clock = std::chrono::steady_clock;

  /// Opens the window where the machine settings put it (a --screenshot run: a plain window
  /// of the settings' size, not kept); sets Screen. The error says why (no display).
  static Result<std::unique_ptr<WindowedView>> open(const Options& o);
  ~WindowedView();
  WindowedView(const WindowedView&) = delete;
  WindowedView& operator=(const WindowedView&) = delete;

  const MachineSettings& settings() const { return settings_; }
  /// The same, for the options screens' link (app/player_settings_link.h), which changes and saves them.
  MachineSettings& settings() { return settings_; }
  const std::string& settingsPath() const { return settingsPath_; }
  Window* window() const { return window_.get(); }
  /// False for a --screenshot run, whose window is not the player's choice, and when there
  /// is no folder to keep settings in.
  bool keepsSettings() const { return keepWindow_; }
  std::string swapMode() const;

  /// Makes the renderer, the painter and the devices (the GL context is current).
  void startDrawing();

  /// Reads the desktop's events into the World's input (not while a replay plays). False
  /// when the window was closed.
  bool pollEvents(World& world, bool replaying);
  /// True while the game waits in the background (focus lost, minimised): no frame runs.
  bool waiting() const;

  /// Draws the frame and shows it. At `shotPath` (not empty) it writes the --screenshot; the
  /// error names the file. F12 pressed since the last frame saves a screenshot of its own.
  Status draw(World& world, float dt, double realTime, const std::string& shotPath);
  /// Shows `text` at the foot of the screen for `seconds`, from the next drawn frame on.
  void notify(std::string text, double seconds = 4) { pendingToast_ = Toast{std::move(text), seconds}; }
  /// Waits out the rest of the frame begun at `frameStart` (target frame rate, settings cap).
  void pace(Clock::time_point frameStart, bool screenshotRun);

  /// Keeps the placement and full-screen state in the machine settings (not for a
  /// --screenshot run).
  void saveWindow();
  /// Frees the drawing objects and closes the window.
  void close();

 private:
  WindowedView() = default;

  MachineSettings settings_;
  std::string settingsPath_;
  bool keepWindow_ = true;
  std::unique_ptr<Window> window_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<Painter> painter_;
  std::unique_ptr<UiDrawer> uiDrawer_;
  std::unique_ptr<SdlInput> sdlInput_;
  struct Toast {
    std::string text;
    double until = 0;
  } toast_;
  std::optional<Toast> pendingToast_;  // until = seconds to show, set at the next draw
  bool cursorShown_ = true;
  CursorLockMode cursorLock_ = CursorLockMode::None;
  bool paused_ = false;
  bool wantShot_ = false;
};

}  // namespace eng::app
