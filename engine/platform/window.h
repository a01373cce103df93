// The game's window: SDL2 with an OpenGL 3.3 core context (functions through libepoxy),
// borderless fullscreen or windowed, high-DPI aware, with adaptive vsync where the driver has
// it. The program opens one; the renderer and painter draw into it between frames.
#pragma once

#include <memory>
#include <string>

#include "engine/core/result.h"

struct SDL_Window;

namespace eng {

/// How to open the window.
struct WindowOptions {
  std::string title = "RoboDig";
  bool fullscreen = true;          ///< borderless fullscreen on the desktop's resolution
  int x = -1, y = -1;              ///< windowed position in screen points; -1 centres
  int width = 1280, height = 720;  ///< windowed size in screen points
  bool vsync = true;               ///< adaptive vsync, falling back to plain vsync
};

/// One SDL window with its GL context.
class Window {
 public:
  /// Opens the window. An error (with SDL's reason) where no display can be opened.
  static Result<std::unique_ptr<Window>> open(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* sdl() const { return window_; }
  void swap();
  void setFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  /// Size in GL pixels (larger than the window size on high-DPI screens).
  int drawableWidth() const;
  int drawableHeight() const;
  /// Size in screen points.
  int width() const;
  int height() const;
  /// Scale of 2D drawing: drawable height over 720, at least 0.5.
  float uiScale() const;
  bool minimized() const;
  bool focused() const;
  /// Windowed placement (valid while windowed).
  void placement(int& x, int& y, int& w, int& h) const;
  int displayIndex() const;
  int refreshRate() const;
  /// "adaptive", "vsync" or "off".
  const std::string& swapMode() const { return swapMode_; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
  std::string swapMode_ = "off";
};

}  // namespace eng
