#include "app/session.h"

#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "app/controls.h"
#include "app/live_watch.h"
#include "app/player_settings_link.h"
#include "app/save_folder.h"
#include "app/trace.h"
#include "app/windowed_view.h"
#include "enemies/patrol_route.h"
#include "enemies/patrol_route_check.h"
#include "engine/audio/audio.h"
#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/core/process.h"
#include "engine/core/reflection_path.h"
#include "engine/core/transform.h"
#include "engine/core/user_folders.h"
#include "engine/core/world.h"
#include "engine/input/replay.h"
#include "engine/platform/sdl_mixer.h"
#include "engine/render/camera.h"
#include "engine/render/particle_simulator.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/asset_validation.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_writer.h"
#include "engine/services/application.h"
#include "engine/services/player_prefs.h"
#include "engine/ui/ui.h"
#include "game/process_state.h"

namespace eng::app {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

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

Result<Json> inspectJson(World& world, const InspectRequest& r) {
  Json out = {{"frame", world.time().frameCount}};
  if (r.object.empty()) {
    Json objects = Json::array();
    for (GameObject* go : world.roots()) objects.push_back(dumpObject(*go));
    out["objects"] = objects;
  } else {
    GameObject* go = world.find(r.object);
    if (!go)
      for (GameObject* o : world.liveObjects())
        if (o->name == r.object) {
          go = o;  // inactive objects are inspected too, the first of a name as for active ones
          break;
        }
    if (!go) return Error{"--inspect: no object '" + r.object + "' at frame " + std::to_string(r.frame)};
    if (r.component.empty()) {
      out["object"] = dumpObject(*go);
    } else {
      Component* c = go->getByTypeName(r.component);
      if (!c)
        return Error{"--inspect: object '" + r.object + "' has no " + r.component + " at frame " +
                     std::to_string(r.frame)};
      out["component"] = dumpComponent(*c);
    }
  }
  out["process"] = processObjectsJson();
  out["process"]["Time"] = {{"timeScale", world.time().timeScale}};
  out["process"]["Audio"] = {{"paused", Audio::isPaused()}};
  return out;
}

// Assets, saves, preferences and platform, before any World exists. False: exit with `code`.
// `saves` holds the save folder for the whole run.
bool setUpProcess(const Options& o, std::optional<SaveFolder>& saves, int& code) {
  std::string assets = AssetDatabase::root();
  if (o.validate) {
    auto errors = validateAssets();
    for (std::string& e : game::checkPatrolRoutes()) errors.push_back(std::move(e));
    Input scratch;
    if (Status c = ::app::applyControls(scratch, nullptr); !c) errors.push_back(c.error());
    for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    if (!errors.empty()) {
      std::fprintf(stderr, "validate: %zu error(s) in %s\n", errors.size(), assets.c_str());
      code = 2;
      return false;
    }
    std::printf("validate: every scene, prefab and controller in %s loads\n", assets.c_str());
    if (!o.frames && !o.seconds && o.replay.empty() && o.inspect.empty() && o.screenshot.empty()) {
      code = 0;
      return false;
    }
  }

  // Saves: --fresh never touches the player's real store; it plays from an empty folder of
  // its own unless --save-dir names one, which then starts cleared.
  if (o.fresh) resetProcess();
  saves.emplace(o);
  if (!saves->error().empty()) {
    std::fprintf(stderr, "robodig: %s\n", saves->error().c_str());
    code = 2;
    return false;
  }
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
      code = 2;
      return false;
    }
  }
  return true;
}

// When to stop: --frames, --seconds, else the last frame anything asked about (replay,
// inspect, screenshot); a screenshot ends the run at its frame, with what the replay did by
// then. A headless run with none of these steps one frame, a window runs until closed (0).
int lastFrameOf(const Options& o, const std::optional<ReplayPlayer>& player) {
  if (o.frames) return *o.frames;
  if (o.seconds) return 0;
  int last = 0;
  if (player && o.screenshot.empty()) last = std::max(last, player->lastFrame());
  for (auto& r : o.inspect) last = std::max(last, std::max(r.frame, 1));
  if (!o.screenshot.empty()) last = std::max(last, o.atFrame.value_or(1));
  if (last == 0 && o.headless) last = 1;
  return last;
}

// Prints every --inspect asked for frames after `done` up to the World's frame; false (and
// the message on standard error) when one names what is not there.
bool inspect(World& world, const Options& o, int& done) {
  int frame = world.time().frameCount;
  for (auto& r : o.inspect)
    if (r.frame > done && r.frame <= frame) {
      Result<Json> j = inspectJson(world, r);
      if (!j) {
        std::fprintf(stderr, "robodig: %s\n", j.error().c_str());
        return false;
      }
      std::printf("%s\n", j.value().dump(2).c_str());
    }
  done = frame;
  return true;
}

}  // namespace

// The log's folder: beside the saves of --save-dir (a run of its own), else the state folder.
static std::string logFolder(const Options& o) {
  if (!o.saveDir.empty()) return o.saveDir;
  // The base-directory rules, with the password database's home when $HOME is unset.
  const std::string base = baseFolder("XDG_STATE_HOME", ".local/state");
  return base.empty() ? std::string() : base + "/robodig";
}

int run(const Options& o) {
  auto started = Clock::now();
  Log::setEcho(true);
  Log::setVerbose(o.verbose);
  struct LogFileGuard {
    ~LogFileGuard() { Log::closeFile(); }
  } logFile;
  if (std::string dir = logFolder(o); !dir.empty() && !o.validate)
    if (Status s = Log::openFile(dir); !s)
      std::fprintf(stderr, "robodig: %s; the log goes to --trace only\n", s.error().c_str());
  AssetDatabase::setRoot(findAssets(o));
  std::optional<SaveFolder> saves;
  if (int code = 0; !setUpProcess(o, saves, code)) return code;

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
  std::unique_ptr<WindowedView> view;
  if (!o.headless) {
    auto v = WindowedView::open(o);
    if (!v) {
      std::fprintf(stderr, "robodig: %s. Without a display, run with --headless.\n", v.error().c_str());
      return 1;
    }
    view = std::move(v.value());
  }

  // A run that keeps nothing (another copy of the game holds the save folder, or there is no
  // folder) says so on screen as well as in the log.
  if (std::string why = PlayerPrefs::notSavingReason(); !why.empty() && view)
    view->notify("Progress is not saved: " + why, 12);

  // Sound.
  if (view && !o.noSound) {
    // Without a device Audio::setMixer writes the one line that says so and keeps the null mixer.
    if (Audio::setMixer(std::make_unique<SdlMixer>())) Audio::setVolume(view->settings().volume);
  } else {
    log(std::string("sound: off (") + (o.headless ? "--headless" : "--no-sound") + ")");
  }

  if (o.showRoutes) game::PatrolRoute::showRoutes() = true;
  World world(o.seed.value_or(12345));
  // The player's own controls live in the machine settings, which only a windowed run reads.
  const Json noBindings;
  if (Status c = ::app::applyControls(world.input(), view ? view->settings().bindings : noBindings); !c) {
    std::fprintf(stderr, "robodig: %s\n", c.error().c_str());
    return 2;
  }
  MachineSettings headlessSettings;
  ::app::PlayerSettingsLink settingsLink(view ? view->settings() : headlessSettings, view ? view->settingsPath() : "",
                                         view ? view->window() : nullptr, view && view->keepsSettings());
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
  std::unique_ptr<LiveWatch> watch;
  auto startWatching = [&]() -> bool {
    auto w = LiveWatch::open(world);
    if (!w) {
      std::fprintf(stderr, "robodig: --watch: %s\n", w.error().c_str());
      return false;
    }
    watch = std::move(w.value());
    log("watch: watching " + AssetDatabase::root());
    return true;
  };
  if (o.watch && !startWatching()) return 2;
  std::unique_ptr<ReplayRecorder> recorder;
  if (!o.record.empty())
    recorder = std::make_unique<ReplayRecorder>(world.input(), [&] { return world.time().frameCount; });

  auto handler = [&](const ReplayEvent& e) {
    // What drove the session is what its recording holds, scripted events too.
    if (recorder) recorder->scripted(world.time().frameCount + 1, e);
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

  const int lastFrame = lastFrameOf(o, player);
  const int shotFrame = o.screenshot.empty() ? -1 : o.atFrame.value_or(1);
  int exitCode = 0;
  int inspected = -1;  // --inspect requests up to this frame are printed
  if (!inspect(world, o, inspected)) return 2;
  if (view) {
    view->startDrawing();
    // Drawn from the first frame on, so an effect's burst in that frame is not dropped.
    ParticleSimulator::of(world).markDrawn();
  }

  // The frame loop, the same for headless and windowed runs: events (window), step, draw
  // (window), inspect, and the stop conditions.
  bool running = true, firstFrame = true;
  auto last = Clock::now();
  double realTime = 0;
  while (running) {
    if (view && !view->pollEvents(world, player.has_value())) break;
    auto now = Clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    if (view && view->waiting()) {
      // In the background: no game time passes and the frame is not drawn; wake a few times a
      // second to look at the events.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      continue;
    }
    const int next = world.time().frameCount + 1;
    if (player) player->beforeFrame(next, world.input(), handler);
    // A replay steps by the frame times it recorded, or by the fixed frame time when it holds
    // none, in a window too: it plays out as it does headless however slowly the window
    // draws (a screenshot of a replay shows what the headless run reaches). Live play in a
    // window steps by the real frame time, which a recording keeps.
    float stepDt = world.frameTime();
    if (player && player->step())
      stepDt = *player->step();
    else if (view && !player)
      stepDt = std::min(dt, std::min(world.time().maximumDeltaTime, Replay::kMaxStep));
    if (recorder) recorder->beforeStep(next, stepDt);
    world.step(stepDt);
    realTime += view ? dt : world.frameTime();
    if (view && world.input().getKeyDown(Key::F4)) {
      // Designers switch watching on and off while they play.
      if (watch) {
        watch.reset();
        view->notify("Watching files: off");
      } else if (startWatching()) {
        view->notify("Watching files: on (" + AssetDatabase::root() + ")");
      }
    }
    if (watch)
      if (std::string line = watch->afterStep(); !line.empty() && view) view->notify(line, 6);
    int frame = world.time().frameCount;
    if (trace) {
      trace->setFrame(frame);
      game::LevelState ls = game::levelState(world);
      trace->levelState(ls.level, ls.status);
    }

    if (view) {
      Status drawn = view->draw(world, dt, realTime, frame == shotFrame ? o.screenshot : "");
      if (firstFrame) {
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        if (trace) trace->write("firstFrame", {{"milliseconds", ms}, {"swap", view->swapMode()}});
        firstFrame = false;
      }
      if (!drawn) {
        std::fprintf(stderr, "robodig: --screenshot: %s\n", drawn.error().c_str());
        exitCode = 2;
        running = false;
      }
      view->pace(now, shotFrame >= 0);
    }

    if (!inspect(world, o, inspected)) {
      exitCode = 2;
      running = false;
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
  if (view) view->saveWindow();
  (void)Audio::setMixer(std::make_unique<NullMixer>());
  if (view) view->close();
  if (!saves->finish() && exitCode == 0) exitCode = 1;
  return exitCode;
}

}  // namespace eng::app
