#include "app/session.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "app/controls.h"
#include "app/trace.h"
#include "engine/audio/audio.h"
#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/core/process.h"
#include "engine/core/reflection_path.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/replay.h"
#include "engine/platform/gl_renderer.h"
#include "engine/platform/machine_settings.h"
#include "engine/platform/painter.h"
#include "engine/platform/screenshot.h"
#include "engine/platform/sdl_input.h"
#include "engine/platform/sdl_mixer.h"
#include "engine/platform/ui_drawer.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/asset_validation.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_writer.h"
#include "engine/services/application.h"
#include "engine/services/cursor.h"
#include "engine/services/player_prefs.h"
#include "engine/services/screen.h"
#include "engine/services/system_info.h"
#include "engine/ui/ui.h"
#include "game/process_state.h"
#include "state/game_manager.h"

namespace eng::app {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool parseInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

// The assets folder: --assets, else the installed copy beside the program, else the source tree.
std::string findAssets(const Options& o) {
  if (!o.assets.empty()) return o.assets;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path installed = exe.parent_path().parent_path() / "share/robodig/assets";
    if (fs::exists(installed / "build.json")) return installed.string();
  }
  return ROBODIG_SOURCE_ASSETS;
}

// Loads the start scene: a build index, a build name, or a scene file (by name under
// scenes/ or by path) that is not in the build list, such as the demo scene.
Status loadStartScene(World& world, const std::string& scene) {
  auto& sm = SceneManager::of(world);
  if (scene.empty()) return sm.loadNow(0);
  int index = 0;
  if (parseInt(scene, index)) return sm.loadNow(index);
  Status byName = sm.loadNow(scene);
  if (byName) return byName;
  std::string assetPath;
  if (AssetDatabase::exists("scenes/" + scene + ".json"))
    assetPath = "scenes/" + scene + ".json";
  else if (scene.size() > 5 && scene.ends_with(".json") && AssetDatabase::exists(scene))
    assetPath = scene;
  Result<LoadedScene> loaded = Error{""};
  if (!assetPath.empty()) {
    loaded = SceneLoader::loadFile(world, assetPath);
  } else if (scene.ends_with(".json") && fs::exists(scene)) {
    Result<std::string> text = readTextFile(scene);
    if (!text) return Error{"--scene: cannot read '" + scene + "'"};
    loaded = SceneLoader::loadText(world, text.value(), scene);
  } else {
    return Error{"--scene '" + scene + "': not a build index, a build scene name or a scene file (" + byName.error() +
                 ")"};
  }
  if (!loaded) return Error{loaded.error()};
  SceneSettings::of(world).apply(loaded.value().settings);
  return {};
}

Json inspectJson(World& world, const InspectRequest& r, std::string& error) {
  Json out = {{"frame", world.time().frameCount}};
  if (r.object.empty()) {
    Json objects = Json::array();
    for (GameObject* go : world.roots()) objects.push_back(dumpObject(*go));
    out["objects"] = objects;
  } else {
    GameObject* go = world.find(r.object);
    if (!go)
      for (GameObject* o : world.liveObjects())
        if (o->name == r.object) go = o;  // inactive objects are inspected too
    if (!go) {
      error = "--inspect: no object '" + r.object + "' at frame " + std::to_string(r.frame);
      return {};
    }
    if (r.component.empty()) {
      out["object"] = dumpObject(*go);
    } else {
      Component* c = go->getByTypeName(r.component);
      if (!c) {
        error = "--inspect: object '" + r.object + "' has no " + r.component + " at frame " + std::to_string(r.frame);
        return {};
      }
      out["component"] = dumpComponent(*c);
    }
  }
  out["process"] = processObjectsJson();
  return out;
}

// A short message shown at the top of the window (screenshot paths).
struct Toast {
  std::string text;
  double until = 0;
};

}  // namespace

int run(const Options& o) {
  auto started = Clock::now();
  Log::setEcho(true);
  std::string assets = findAssets(o);
  AssetDatabase::setRoot(assets);

  if (o.validate) {
    auto errors = validateAssets();
    Input scratch;
    if (Status c = ::app::applyControls(scratch, nullptr); !c) errors.push_back(c.error());
    for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    if (!errors.empty()) {
      std::fprintf(stderr, "validate: %zu error(s) in %s\n", errors.size(), assets.c_str());
      return 2;
    }
    std::printf("validate: every scene, prefab and controller in %s loads\n", assets.c_str());
    if (!o.frames && !o.seconds && o.replay.empty() && o.inspect.empty() && o.screenshot.empty()) return 0;
  }

  // Saves: --fresh never touches the player's real store; it plays from an empty folder of
  // its own unless --save-dir names one, which then starts cleared.
  if (o.fresh) resetProcess();
  std::string saveDir = o.saveDir;
  if (o.fresh && saveDir.empty()) {
    char tmpl[] = "/tmp/robodig-fresh-XXXXXX";
    if (char* d = mkdtemp(tmpl)) saveDir = d;
  }
  if (!saveDir.empty()) PlayerPrefs::setDirectory(saveDir);
  if (o.fresh) PlayerPrefs::deleteAll();
  for (auto& [k, v] : o.prefs) {
    int n = 0;
    if (parseInt(v, n))
      PlayerPrefs::setInt(k, n);
    else
      PlayerPrefs::setString(k, v);
  }
  Application::setPlatform(o.platform == "android" ? RuntimePlatform::Android : RuntimePlatform::Desktop);
  Application::setHeadless(o.headless);
  if (o.level) {
    if (Status s = game::setStartLevel(*o.level); !s) {
      std::fprintf(stderr, "robodig: --level %d: %s\n", *o.level, s.error().c_str());
      return 2;
    }
  }

  std::unique_ptr<Trace> trace;
  if (!o.trace.empty()) {
    auto t = Trace::open(o.trace);
    if (!t) {
      std::fprintf(stderr, "robodig: %s\n", t.error().c_str());
      return 2;
    }
    trace = std::move(t.value());
  }
  std::optional<ReplayPlayer> player;
  if (!o.replay.empty()) {
    auto r = Replay::load(o.replay);
    if (!r) {
      std::fprintf(stderr, "robodig: --replay: %s\n", r.error().c_str());
      return 2;
    }
    player.emplace(std::move(r.value()));
  }

  // The window comes before the world so that Screen holds the real size when scenes lay out.
  MachineSettings settings;
  std::string settingsPath = MachineSettings::defaultPath();
  std::unique_ptr<Window> window;
  if (!o.headless) {
    settings = MachineSettings::load(settingsPath);
    WindowOptions wo;
    wo.fullscreen = o.windowed ? false : o.fullscreen ? true : settings.fullscreen;
    wo.x = settings.windowX, wo.y = settings.windowY;
    wo.width = settings.windowWidth, wo.height = settings.windowHeight;
    // Screenshots of a given frame are compared between runs: keep them at the settings'
    // size, in a window, whatever the display.
    if (!o.screenshot.empty()) wo.fullscreen = false;
    auto w = Window::open(wo);
    if (!w) {
      std::fprintf(stderr, "robodig: %s. Without a display, run with --headless.\n", w.error().c_str());
      return 1;
    }
    window = std::move(w.value());
    Application::setHeadless(false);
    Screen::set(window->drawableWidth(), window->drawableHeight(), window->refreshRate(), 96 * window->uiScale());
  }

  // Sound.
  bool wantSound = !o.headless && !o.noSound;
  if (wantSound) {
    // Without a device Audio::setMixer writes the one line that says so and keeps the null mixer.
    if (Audio::setMixer(std::make_unique<SdlMixer>())) Audio::setVolume(settings.volume);
  } else {
    std::printf("sound: off (%s)\n", o.headless ? "--headless" : "--no-sound");
  }

  World world(o.seed.value_or(12345));
  if (Status c = ::app::applyControls(world.input(), settings.bindings); !c) {
    std::fprintf(stderr, "robodig: %s\n", c.error().c_str());
    return 2;
  }
  int sceneListener = SceneManager::addLoadedListener([&](World&, const SceneInfo& s) {
    if (trace) trace->write("scene", {{"index", s.index}, {"name", s.name}});
  });
  struct ListenerGuard {
    int id;
    ~ListenerGuard() { SceneManager::removeLoadedListener(id); }
  } guard{sceneListener};
  if (Status s = loadStartScene(world, o.scene); !s) {
    std::fprintf(stderr, "robodig: %s\n", s.error().c_str());
    return 2;
  }
  std::unique_ptr<ReplayRecorder> recorder;
  if (!o.record.empty())
    recorder = std::make_unique<ReplayRecorder>(world.input(), [&] { return world.time().frameCount; });

  auto handler = [&](const ReplayEvent& e) {
    std::string where = e.file + ":" + std::to_string(e.line) + ": ";
    if (e.kind == ReplayEvent::Kind::Click) {
      if (!Ui::of(world).click(e.target))
        logError("replay: " + where + "no UI element '" + e.target + "' took the click");
    } else if (e.kind == ReplayEvent::Kind::Call) {
      if (Status s = callByPath(world, e.target, e.value); !s) logError("replay: " + where + s.error());
    } else if (e.kind == ReplayEvent::Kind::Set) {
      if (Status s = setByPath(world, e.target, e.value); !s) logError("replay: " + where + s.error());
    }
  };

  // When to stop: --frames, --seconds, else the last frame anything asked about (replay,
  // inspect, screenshot); a headless run with none of these steps one frame, a window runs
  // until closed.
  int lastFrame = 0;
  if (o.frames)
    lastFrame = *o.frames;
  else if (!o.seconds) {
    if (player) lastFrame = std::max(lastFrame, player->lastFrame());
    for (auto& r : o.inspect) lastFrame = std::max(lastFrame, std::max(r.frame, 1));
    if (!o.screenshot.empty()) lastFrame = std::max(lastFrame, o.atFrame.value_or(1));
    if (lastFrame == 0 && o.headless) lastFrame = 1;
  }
  int shotFrame = o.screenshot.empty() ? -1 : o.atFrame.value_or(1);
  int exitCode = 0;

  for (auto& r : o.inspect)
    if (r.frame == 0) {
      std::string err;
      Json j = inspectJson(world, r, err);
      if (!err.empty()) {
        std::fprintf(stderr, "robodig: %s\n", err.c_str());
        return 2;
      }
      std::printf("%s\n", j.dump(2).c_str());
    }

  std::unique_ptr<GlRenderer> renderer;
  std::unique_ptr<Painter> painter;
  std::unique_ptr<UiDrawer> uiDrawer;
  std::unique_ptr<SdlInput> sdlInput;
  if (window) {
    // The driver does not say how much memory it has; 0 stands for unknown.
    SystemInfo::setGraphicsDevice(reinterpret_cast<const char*>(glGetString(GL_RENDERER)), 0);
    renderer = std::make_unique<GlRenderer>();
    painter = std::make_unique<Painter>(kFont);
    uiDrawer = std::make_unique<UiDrawer>(*painter);
    sdlInput = std::make_unique<SdlInput>();
  }
  Toast toast;
  bool cursorShown = true;
  CursorLockMode cursorLock = CursorLockMode::None;
  bool running = true, paused = false, firstFrame = true;
  auto last = Clock::now();
  double realTime = 0;

  // A screenshot run forces a plain window: that is not the player's choice, so it is not kept.
  bool keepWindow = o.screenshot.empty();
  auto saveWindow = [&] {
    if (!window || !keepWindow) return;
    settings.fullscreen = window->fullscreen();
    if (!window->fullscreen())
      window->placement(settings.windowX, settings.windowY, settings.windowWidth, settings.windowHeight);
    settings.display = window->displayIndex();
    if (Status s = settings.save(settingsPath); !s) logError(s.error());
  };

  while (running) {
    bool wantShot = false;
    // ---- events ----
    if (window) {
      sdlInput->setSizes(window->width(), window->height(), window->drawableWidth(), window->drawableHeight());
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) running = false;
        if (e.type == SDL_WINDOWEVENT) {
          auto ev = e.window.event;
          if ((ev == SDL_WINDOWEVENT_FOCUS_LOST || ev == SDL_WINDOWEVENT_MINIMIZED) && settings.pauseOnFocusLoss &&
              !paused && !player) {
            paused = true;
            Audio::setPaused(true);
            world.input().releaseAll();
          } else if ((ev == SDL_WINDOWEVENT_FOCUS_GAINED || ev == SDL_WINDOWEVENT_RESTORED) && paused) {
            paused = false;
            Audio::setPaused(false);
          } else if (ev == SDL_WINDOWEVENT_SIZE_CHANGED || ev == SDL_WINDOWEVENT_MOVED) {
            if (ev == SDL_WINDOWEVENT_SIZE_CHANGED && !window->fullscreen()) saveWindow();
          }
        }
        if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F11) {
          window->setFullscreen(!window->fullscreen());
          saveWindow();
          continue;
        }
        if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F12) {
          wantShot = true;
          continue;
        }
        if (!player) sdlInput->feed(e, world.input());
      }
      if (!running) break;
      if (!player) sdlInput->frame(world.input());
      // The game shows, hides, locks and confines the cursor through eng::Cursor.
      bool show = Cursor::visible();
      CursorLockMode lock = Cursor::lockState();
      if (show != cursorShown) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
      if (lock != cursorLock) {
        SDL_SetRelativeMouseMode(lock == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
        SDL_SetWindowGrab(window->sdl(), lock == CursorLockMode::None ? SDL_FALSE : SDL_TRUE);
      }
      cursorShown = show;
      cursorLock = lock;
      Screen::set(window->drawableWidth(), window->drawableHeight(), window->refreshRate(), 96 * window->uiScale());
    }

    // ---- step ----
    auto now = Clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    bool minimized = window && window->minimized();
    if (paused || minimized) {
      // In the background: no game time passes and the frame is not drawn; wake a few times a
      // second to look at the events.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      continue;
    }
    if (player) player->beforeFrame(world.time().frameCount + 1, world.input(), handler);
    if (window)
      world.step(std::min(dt, world.time().maximumDeltaTime));
    else
      world.step();
    realTime += window ? dt : world.frameTime();
    int frame = world.time().frameCount;
    if (trace) {
      trace->setFrame(frame);
      game::LevelState ls = game::levelState(world);
      trace->levelState(ls.level, ls.status);
    }

    // ---- draw ----
    if (window) {
      int w = window->drawableWidth(), h = window->drawableHeight();
      renderer->draw(world, w, h, world.time().unscaledTime);
      painter->begin(w, h, window->uiScale(), dt);
      uiDrawer->draw(world);
      if (!toast.text.empty() && realTime < toast.until) {
        float s = window->uiScale();
        Vec2 size = painter->measure(toast.text, 18 * s) + Vec2(24 * s, 14 * s);
        Rect r{(float(w) - size.x) * 0.5f, 16 * s, size.x, size.y};
        painter->rect(r, Color{0, 0, 0, 0.7f}, 6 * s);
        painter->text(r, toast.text, 18 * s, Color::white(), TextAlign::Center, true);
      }
      painter->end();
      if (firstFrame) {
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        if (trace) trace->write("firstFrame", {{"milliseconds", ms}, {"swap", window->swapMode()}});
        firstFrame = false;
      }
      if (frame == shotFrame) {
        PixelImage img = Screenshot::capture(w, h);
        if (Status s = Screenshot::writePng(img, o.screenshot); !s) {
          std::fprintf(stderr, "robodig: --screenshot: %s\n", s.error().c_str());
          exitCode = 2;
          running = false;
        } else {
          std::printf("screenshot: %s\n", o.screenshot.c_str());
        }
      }
      if (wantShot) {
        std::string path = Screenshot::timestampedPath(PlayerPrefs::directory());
        PixelImage img = Screenshot::capture(w, h);
        Status s = Screenshot::writePng(img, path);
        toast = {s ? "Screenshot saved: " + path : s.error(), realTime + 4};
        s ? log("screenshot: " + path) : logError(s.error());
      }
      window->swap();
      // Frame pacing: the game's target frame rate, else the settings' cap; vsync paces the rest.
      int target = Application::targetFrameRate();
      if (target <= 0) target = settings.frameCap;
      // Without any swap control the loop would spin as fast as it can: hold it to the display.
      if (target <= 0 && window->swapMode() == "off" && shotFrame < 0) target = window->refreshRate();
      if (target > 0) {
        auto frameEnd = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
        std::this_thread::sleep_until(frameEnd);
      }
    }

    for (auto& r : o.inspect)
      if (r.frame == frame) {
        std::string err;
        Json j = inspectJson(world, r, err);
        if (!err.empty()) {
          std::fprintf(stderr, "robodig: %s\n", err.c_str());
          exitCode = 2;
          running = false;
          break;
        }
        std::printf("%s\n", j.dump(2).c_str());
      }
    if (lastFrame > 0 && frame >= lastFrame) running = false;
    if (o.seconds && realTime >= *o.seconds) running = false;
    if (Application::quitRequested()) running = false;
  }

  if (trace) trace->write("end", {{"frames", world.time().frameCount}, {"exitCode", exitCode}});
  if (recorder) {
    if (Status s = recorder->write(o.record); !s) {
      std::fprintf(stderr, "robodig: --record: %s\n", s.error().c_str());
      exitCode = 2;
    }
  }
  if (window) saveWindow();
  renderer.reset();
  painter.reset();
  uiDrawer.reset();
  sdlInput.reset();
  Audio::setMixer(std::make_unique<NullMixer>());
  window.reset();
  return exitCode;
}

}  // namespace eng::app
