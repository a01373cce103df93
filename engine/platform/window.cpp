/*
 * Opens the SDL window with its OpenGL context, answers size and state queries from SDL, and tears
 * everything down in reverse order. Window::open is the only way in: it starts the video
 * subsystem, rejects drivers that show nothing, creates window and context, and then sets the swap
 * interval. The size queries never return less than 1, so callers can divide by them.
 */
#include "engine/platform/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

#if defined(__SANITIZE_ADDRESS__)
#define ROBODIG_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports the sanitizer through __has_feature. The test is nested because a compiler without
// that macro could not parse the call on the same line.
#define ROBODIG_LEAK_CHECK 1
#endif
#endif
#ifdef ROBODIG_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace eng {

// Once the Window object exists, an early return leaves the cleanup to its destructor, which also
// quits the video subsystem. Before that point a failure has to quit it by hand.
Result<std::unique_ptr<Window>> Window::open(const WindowOptions& o) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return Error{std::string("no display could be opened (") + SDL_GetError() + ")"};
  // SDL falls back to drivers that show nothing; a window there would play unseen, unless
  // one was asked for by name (SDL_VIDEODRIVER=offscreen renders without a display).
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string name = driver ? driver : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  bool chosen = asked && name == asked;
  if (!chosen && (name == "offscreen" || name == "dummy" || name == "evdev")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return Error{"no display could be opened (only SDL's \"" + name + "\" video driver is available)"};
  }
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Each axis is centred on its own when negative.
  int x = o.x < 0 ? int(SDL_WINDOWPOS_CENTERED) : o.x, y = o.y < 0 ? int(SDL_WINDOWPOS_CENTERED) : o.y;
  std::unique_ptr<Window> w(new Window());
  w->window_ = SDL_CreateWindow(o.title.c_str(), x, y, std::max(o.width, 320), std::max(o.height, 240), flags);
  if (!w->window_) return Error{std::string("the window could not be created (") + SDL_GetError() + ")"};
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) return Error{std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")"};
  // The version query and the swap interval both act on the current context, so this comes before
  // them. Epoxy reports 3.3 as 33.
  SDL_GL_MakeCurrent(w->window_, w->context_);
  if (epoxy_gl_version() < 33)
    return Error{"OpenGL 3.3 is needed; the driver offers " + std::to_string(epoxy_gl_version())};
  w->fullscreen_ = o.fullscreen;
  if (o.vsync) {
    // An interval of -1 asks for adaptive vsync, which a driver may refuse; then 1 is tried. If
    // both fail, swapMode_ keeps its initial "off".
    if (SDL_GL_SetSwapInterval(-1) == 0)
      w->swapMode_ = "adaptive";
    else if (SDL_GL_SetSwapInterval(1) == 0)
      w->swapMode_ = "vsync";
  } else {
    SDL_GL_SetSwapInterval(0);
  }
  return w;
}

Window::~Window() {
#ifdef ROBODIG_LEAK_CHECK
  // Sanitizer builds look for leaks here, while the GL driver is still loaded: once the video
  // subsystem unloads it, the driver's own blocks have no module left to be named by, and no
  // suppression can tell them from the game's. (The check runs once per process.)
  __lsan_do_leak_check();
#endif
  // The null checks cover a window whose opening stopped halfway. The context goes before its
  // window, and the subsystem last.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

void Window::setFullscreen(bool on) {
  // The flag follows only a successful switch, so fullscreen() keeps the old mode when SDL
  // refuses.
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

int Window::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return std::max(w, 1);
}

int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return std::max(h, 1);
}

int Window::width() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return std::max(w, 1);
}

int Window::height() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return std::max(h, 1);
}

// A drawable height of 1440 gives 2, and one of 300 gives the floor of 0.5 instead of 0.42.
float Window::uiScale() const { return std::max(float(drawableHeight()) / 720.f, 0.5f); }

bool Window::minimized() const {
  return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

bool Window::focused() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0; }

void Window::placement(int& x, int& y, int& w, int& h) const {
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_GetWindowSize(window_, &w, &h);
}

// SDL returns a negative index on failure, which becomes display 0.
int Window::displayIndex() const { return std::max(SDL_GetWindowDisplayIndex(window_), 0); }

int Window::refreshRate() const {
  SDL_DisplayMode m;
  // A rate of 0 means SDL does not know it, so that case also falls through to 60.
  if (SDL_GetWindowDisplayMode(window_, &m) == 0 && m.refresh_rate > 0) return m.refresh_rate;
  return 60;
}

}  // namespace eng
