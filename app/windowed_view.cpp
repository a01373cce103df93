/*
 * Runs the desktop side of a windowed session: it turns SDL events into game input, draws and
 * shows each frame, and keeps the window's state in the machine settings. After open, startDrawing
 * must come before the first pollEvents or draw, because it creates the objects both use. Each
 * frame then goes through pollEvents, waiting, draw and pace; losing focus in pollEvents sets the
 * pause that waiting reports. Notices and F12 requests are stored and handled by draw. The
 * window's state has to be saved before close, which drops the window.
 */
#include "app/windowed_view.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/gl_renderer.h"
#include "engine/platform/painter.h"
#include "engine/platform/screenshot.h"
#include "engine/platform/sdl_input.h"
#include "engine/platform/ui_drawer.h"
#include "engine/platform/window.h"
#include "engine/services/application.h"
#include "engine/services/player_prefs.h"
#include "engine/services/player_settings.h"
#include "engine/services/screen.h"
#include "engine/services/system_info.h"

namespace eng::app {

namespace {
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

Result<std::unique_ptr<WindowedView>> WindowedView::open(const Options& o) {
  std::unique_ptr<WindowedView> v(new WindowedView());
  v->settingsPath_ = MachineSettings::defaultPath();
  v->settings_ = MachineSettings::load(v->settingsPath_);
  const MachineSettings& s = v->settings_;
  WindowOptions wo;
  // The windowed option beats the fullscreen option, which beats the saved setting; with both
  // options given the run gets a window.
  wo.fullscreen = o.windowed ? false : o.fullscreen ? true : s.fullscreen;
  wo.x = s.windowX, wo.y = s.windowY;
  wo.width = s.windowWidth, wo.height = s.windowHeight;
  // Screenshots of a given frame are compared between runs: keep them at the settings' size,
  // in a window, whatever the display. That is not the player's choice, so it is not kept.
  if (!o.screenshot.empty()) wo.fullscreen = false;
  v->keepWindow_ = o.screenshot.empty() && !v->settingsPath_.empty();
  auto w = Window::open(wo);
  if (!w) return Error{w.error()};
  v->window_ = std::move(w.value());
  Application::setHeadless(false);
  Window& win = *v->window_;
  Screen::set(win.drawableWidth(), win.drawableHeight(), win.refreshRate(), 96 * win.uiScale());
  return v;
}

// Closing again after an explicit close does nothing, since the pointers are already empty.
WindowedView::~WindowedView() { close(); }

std::string WindowedView::swapMode() const { return window_ ? window_->swapMode() : "off"; }

void WindowedView::startDrawing() {
  // The driver does not say how much memory it has; 0 stands for unknown.
  SystemInfo::setGraphicsDevice(reinterpret_cast<const char*>(glGetString(GL_RENDERER)), 0);
  renderer_ = std::make_unique<GlRenderer>();
  painter_ = std::make_unique<Painter>(kFont);
  uiDrawer_ = std::make_unique<UiDrawer>(*painter_);
  sdlInput_ = std::make_unique<SdlInput>();
}

bool WindowedView::pollEvents(World& world, bool replaying) {
  Window& win = *window_;
  sdlInput_->setSizes(win.width(), win.height(), win.drawableWidth(), win.drawableHeight());
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) open = false;
    if (e.type == SDL_WINDOWEVENT) {
      // Losing focus and being minimised can both arrive for one switch away; paused_ lets just
      // the first act. A replay is never paused here, so its run does not depend on focus.
      auto ev = e.window.event;
      if ((ev == SDL_WINDOWEVENT_FOCUS_LOST || ev == SDL_WINDOWEVENT_MINIMIZED) && settings_.pauseOnFocusLoss &&
          !paused_ && !replaying) {
        paused_ = true;
        Audio::setPaused(true);
        // A key let go while another window has focus sends no event here, and would otherwise
        // still count as held on return.
        world.input().releaseAll();
      } else if ((ev == SDL_WINDOWEVENT_FOCUS_GAINED || ev == SDL_WINDOWEVENT_RESTORED) && paused_) {
        paused_ = false;
        Audio::setPaused(false);
      } else if (ev == SDL_WINDOWEVENT_SIZE_CHANGED && !win.fullscreen()) {
        saveWindow();
      }
    }
    // Key repeats are ignored, so holding F11 toggles once, and the continue keeps the press from
    // the game.
    if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F11) {
      win.setFullscreen(!win.fullscreen());
      saveWindow();
      continue;
    }
    if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F12) {
      wantShot_ = true;
      continue;
    }
    // While replaying, desktop input stays out of the World, but closing, F11 and F12 still work.
    if (!replaying) sdlInput_->feed(e, world.input());
  }
  if (!open) return false;
  if (!replaying) sdlInput_->frame(world.input());
  // The game shows, hides, locks and confines the cursor through eng::Cursor.
  bool show = Cursor::visible();
  CursorLockMode lock = Cursor::lockState();
  if (show != cursorShown_) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
  // Locked turns on both relative mode and the grab, None turns off both, and any other mode grabs
  // without relative motion. SDL is called just when the mode changes.
  if (lock != cursorLock_) {
    SDL_SetRelativeMouseMode(lock == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowGrab(win.sdl(), lock == CursorLockMode::None ? SDL_FALSE : SDL_TRUE);
  }
  cursorShown_ = show;
  cursorLock_ = lock;
  // Repeated on every poll so that a resize or a new UI scale reaches Screen before the World
  // steps.
  Screen::set(win.drawableWidth(), win.drawableHeight(), win.refreshRate(), 96 * win.uiScale());
  return true;
}

// A minimised window waits even when pausing on focus loss is switched off, and during a replay
// too.
bool WindowedView::waiting() const { return paused_ || window_->minimized(); }

// The returned status covers the shotPath image alone; a failed F12 screenshot is shown as a
// notice and logged, and the run goes on.
Status WindowedView::draw(World& world, float dt, double realTime, const std::string& shotPath) {
  Window& win = *window_;
  int w = win.drawableWidth(), h = win.drawableHeight();
  renderer_->setQuality(PlayerSettings::values().highQuality ? RenderQuality::High : RenderQuality::Low);
  renderer_->setRenderScale(PlayerSettings::values().renderScale);
  renderer_->draw(world, w, h, world.time().unscaledTime);
  painter_->begin(w, h, win.uiScale(), dt);
  uiDrawer_->draw(world);
  // A pending notice holds a duration, turned into an end time here, where the clock is known: 4
  // seconds taken up at 10 ends at 14. It replaces any notice still showing.
  if (pendingToast_) {
    toast_ = {std::move(pendingToast_->text), realTime + pendingToast_->until};
    pendingToast_.reset();
  }
  if (!toast_.text.empty() && realTime < toast_.until) {
    float s = win.uiScale();
    // A long notice wraps to the window rather than running off its sides.
    const float wrap = std::max(float(w) - 56 * s, 100.f);
    // In a window 1280 wide at scale 1, text wraps at 1224; the padding of 24 makes the box at
    // most 1248, leaving 16 on each side.
    Vec2 size = painter_->measure(toast_.text, 18 * s, wrap) + Vec2(24 * s, 14 * s);
    Rect r{(float(w) - size.x) * 0.5f, 16 * s, size.x, size.y};
    painter_->rect(r, Color{0, 0, 0, 0.7f}, 6 * s);
    painter_->text(Rect{r.x + 12 * s, r.y, r.width - 24 * s, r.height}, toast_.text, 18 * s, Color::white(),
                   TextAlign::Center, true, true);
  }
  painter_->end();
  Status shot;
  // Both captures come after the painter ends and before the swap, which leaves the back buffer's
  // contents undefined.
  if (!shotPath.empty()) {
    PixelImage img = Screenshot::capture(w, h);
    shot = Screenshot::writePng(img, shotPath);
    if (shot) std::printf("screenshot: %s\n", shotPath.c_str());
  }
  if (wantShot_) {
    wantShot_ = false;
    PixelImage img = Screenshot::capture(w, h);
    Result<std::string> s = PlayerPrefs::directory().empty()
                                ? Result<std::string>(Error{"screenshot: there is no folder to save it in"})
                                : Screenshot::writeNewPng(img, PlayerPrefs::directory());
    // Set after the capture, so this notice is not in its own picture and first appears in the
    // next frame.
    toast_ = {s ? "Screenshot saved: " + s.value() : s.error(), realTime + 4};
    s ? log("screenshot: " + s.value()) : logError(s.error());
  }
  win.swap();
  return shot;
}

void WindowedView::pace(Clock::time_point frameStart, bool screenshotRun) {
  // The game's target frame rate, else the settings' cap; vsync paces the rest.
  int target = Application::targetFrameRate();
  if (target <= 0) target = settings_.frameCap;
  // Without any swap control the loop would spin as fast as it can: hold it to the display.
  if (target <= 0 && window_->swapMode() == "off" && !screenshotRun) target = window_->refreshRate();
  // The wait is measured from the frame's start: at 60 a frame lasts about 16.7 ms, so 10 ms of
  // work leaves 6.7 to sleep, and a frame that took longer does not sleep. With no target there is
  // no wait.
  if (target > 0) {
    auto frameEnd =
        frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
    std::this_thread::sleep_until(frameEnd);
  }
}

void WindowedView::saveWindow() {
  if (!window_ || !keepWindow_) return;
  settings_.fullscreen = window_->fullscreen();
  // In full screen the stored placement is left alone, so the last windowed position and size
  // survive for the next windowed start.
  if (!window_->fullscreen())
    window_->placement(settings_.windowX, settings_.windowY, settings_.windowWidth, settings_.windowHeight);
  settings_.display = window_->displayIndex();
  if (Status s = settings_.save(settingsPath_); !s) logError(s.error());
}

void WindowedView::close() {
  renderer_.reset();
  painter_.reset();
  uiDrawer_.reset();
  sdlInput_.reset();
  // The window goes last, so the drawing objects are freed while it still exists.
  window_.reset();
}

}  // namespace eng::app
