/*
 * Turns the argument list into an Options record and a verdict: run, exit with a text, or error.
 * CLI11 fills the plain fields directly and runs the checks attached to single options. The
 * --inspect and --pref values arrive as raw strings and are split afterwards, and the checks that
 * open files or compare two options come last. The first problem found ends the work, so the
 * record may be partly filled when the verdict is an error.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <filesystem>
#include <fstream>

#include "engine/core/reflect.h"

namespace eng::app {

namespace {

// True only when the whole text is a number in int range: "12" passes, "12x" stops early and ""
// fails. A minus sign is accepted, so the caller checks the range. On "12x" out already holds 12
// although the result is false.
bool parseInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

// "" when `path` is a file that can be read, else what is wrong with it. A folder opens as a
// stream on Linux and reads as empty, so it is named as such.
std::string readable(const std::string& what, const std::string& path) {
  // With an error code the folder test does not throw; a path that cannot be examined falls
  // through to the open below.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return what + " '" + path + "' is a folder, not a file";
  std::ifstream in(path);
  if (!in) return what + " '" + path + "' cannot be read";
  return "";
}

}  // namespace

// Splits at the first colon, then tries the part after the last slash as a component type. If
// Light is a registered component, "5:Player/Light" gives frame 5, object Player and component
// Light; if Panel is not one, "5:Canvas/Panel" keeps the whole path as the object.
Result<InspectRequest> parseInspect(const std::string& text) {
  InspectRequest r;
  auto colon = text.find(':');
  // Without a colon, find returns npos and substr takes the whole text as the frame.
  std::string frame = text.substr(0, colon);
  if (!parseInt(frame, r.frame) || r.frame < 0)
    return Error{"--inspect '" + text + "': expected FRAME[:OBJECT[/Component]] with FRAME a whole number >= 0"};
  if (colon == std::string::npos) return r;
  std::string path = text.substr(colon + 1);
  if (path.empty()) return Error{"--inspect '" + text + "': the object path after ':' is empty"};
  auto slash = path.rfind('/');
  if (slash != std::string::npos) {
    std::string last = path.substr(slash + 1);
    const TypeInfo* t = Registry::find(last);
    if (t && t->isComponent) {
      r.component = last;
      path = path.substr(0, slash);
    }
  }
  // Tested again because cutting off a component can leave nothing, as in "5:/Light".
  if (path.empty()) return Error{"--inspect '" + text + "': the object path is empty"};
  r.object = path;
  return r;
}

namespace {
// CLI11's own range check prints the whole range of a double for a word like "abc"; these
// say plainly what was expected.
const CLI::Validator kWholeAboveZero(
    [](std::string& text) -> std::string {
      // Read as long long so that a value just above the int range still parses and is refused by
      // the bound, the largest int. An empty returned string tells CLI11 that the value is
      // accepted.
      long long v = 0;
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
      if (ec != std::errc() || end != text.data() + text.size() || v < 1 || v > 2147483647)
        return "expected a whole number of 1 or more, got '" + text + "'";
      return {};
    },
    "N>=1");
const CLI::Validator kSecondsAboveZero(
    [](std::string& text) -> std::string {
      double v = 0;
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
      // Written as !(v > 0) so that NaN, which from_chars can read, is refused too; v <= 0 would
      // let it through. The upper bound also stops infinity.
      if (ec != std::errc() || end != text.data() + text.size() || !(v > 0) || v > 1e9)
        return "expected a number of seconds above 0, got '" + text + "'";
      return {};
    },
    "S>0");
}  // namespace

ParseOutcome parseOptions(int argc, const char* const* argv, Options& o) {
  CLI::App app{"RoboDig: a robot that turns into an excavator, in a 3D action game.", "robodig"};
  app.set_version_flag("--version", std::string("robodig ") + ROBODIG_VERSION);
  std::vector<std::string> inspect, prefs;
  std::string seconds;
  app.add_flag("--headless", o.headless, "run without a window or sound, at a fixed 1/60 s frame time");
  app.add_flag("--validate", o.validate, "load every shipped scene, prefab and controller, report every error, exit");
  auto* win = app.add_flag("--windowed", o.windowed, "open a window instead of borderless fullscreen");
  auto* full = app.add_flag("--fullscreen", o.fullscreen, "open borderless fullscreen (the default)");
  win->excludes(full);
  app.add_flag("--no-sound", o.noSound, "play without an audio device");
  app.add_flag("--show-routes", o.showRoutes, "draw the patrol routes, their point order and colours (F3 in play)");
  app.add_flag("--watch", o.watch, "apply scene, prefab, controller, texture and sound files changed on disk while playing");
  app.add_flag("--fresh", o.fresh, "start from empty saves and fresh process state");
  app.add_flag("--verbose", o.verbose, "show every log line on the terminal (the log file always has them)");
  app.add_option("--scene", o.scene, "scene to start: build index, name, or scene file under the assets folder");
  app.add_option("--level", o.level, "level the gameplay scene starts (1 and up)")->check(kWholeAboveZero);
  app.add_option("--frames", o.frames, "stop after N frames")->check(kWholeAboveZero);
  app.add_option("--seconds", o.seconds, "stop after S seconds")->check(kSecondsAboveZero);
  app.add_option("--replay", o.replay, "play the input and scripted events of a replay file");
  app.add_option("--record", o.record, "write the session's input to a replay file");
  app.add_option("--trace", o.trace, "write JSON lines of log lines, scene loads and level results");
  // A vector option would otherwise go on taking the arguments that follow it. With extra
  // arguments off, each --inspect takes one value and the option is repeated for more.
  app.add_option("--inspect", inspect, "FRAME[:OBJECT[/Component]]: print JSON of objects after that frame")
      ->allow_extra_args(false);
  app.add_option("--pref", prefs, "KEY=VALUE: set a saved preferences key before the game starts")
      ->allow_extra_args(false);
  app.add_option("--screenshot", o.screenshot, "save a PNG of frame --at-frame (needs a display)");
  app.add_option("--at-frame", o.atFrame, "frame of --screenshot (default 1)")->check(kWholeAboveZero);
  app.add_option("--save-dir", o.saveDir, "folder of saved progress (default $XDG_DATA_HOME/robodig)");
  app.add_option("--assets", o.assets, "another assets folder");
  app.add_option("--seed", o.seed, "random seed of the game world");
  app.add_option("--platform", o.platform, "desktop or android (Escape is the back key)")
      ->check(CLI::IsMember({"desktop", "android"}));
  // Help and version requests arrive as exceptions derived from ParseError, so their handlers must
  // stand before the general one, or --help would end as an error with code 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return {ParseOutcome::Kind::Exit, 0, app.help()};
  } catch (const CLI::CallForVersion&) {
    return {ParseOutcome::Kind::Exit, 0, std::string("robodig ") + ROBODIG_VERSION + "\n"};
  } catch (const CLI::ParseError& e) {
    return {ParseOutcome::Kind::Error, 2, std::string(e.what()) + "\nRun with --help for the options."};
  }
  auto fail = [](std::string msg) { return ParseOutcome{ParseOutcome::Kind::Error, 2, std::move(msg)}; };
  for (auto& t : inspect) {
    auto r = parseInspect(t);
    if (!r) return fail(r.error());
    o.inspect.push_back(r.value());
  }
  for (auto& p : prefs) {
    // Only the first '=' splits, so "a=b=c" gives key a and value "b=c". An empty value is
    // accepted, an empty key is not.
    auto eq = p.find('=');
    if (eq == std::string::npos || eq == 0) return fail("--pref '" + p + "': expected KEY=VALUE");
    o.prefs.push_back({p.substr(0, eq), p.substr(eq + 1)});
  }
  if (!o.replay.empty())
    if (auto m = readable("replay file", o.replay); !m.empty()) return fail("--replay: " + m);
  if (!o.assets.empty()) {
    std::ifstream probe(o.assets + "/build.json");
    if (!probe) return fail("--assets: '" + o.assets + "' is not an assets folder (no readable build.json)");
  }
  // atFrame is optional and tests true only when the option was given, so asking for frame 1
  // explicitly is also caught here.
  if (o.atFrame && o.screenshot.empty()) return fail("--at-frame needs --screenshot FILE");
  if (!o.screenshot.empty() && o.headless)
    return fail("--screenshot needs a window; drop --headless (under CI use xvfb-run)");
  if (o.frames && o.seconds) return fail("--frames and --seconds cannot be used together");
  // The defaults of ParseOutcome mean Run with exit code 0.
  return {};
}

}  // namespace eng::app
