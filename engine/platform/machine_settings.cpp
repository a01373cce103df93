/*
 * Loads the machine's settings from a JSON file and writes them back. Loading starts from the
 * defaults and replaces one field at a time, so a bad value costs only that field, while a file
 * that cannot be read or parsed is moved aside and the defaults are returned. Values then pass
 * through two stages: a wide range check that rejects nonsense, and a clamp that pulls plausible
 * values into the usable range. An empty path means there is no settings folder, and both loading
 * and saving accept it.
 */
#include "engine/platform/machine_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/file_io.h"
#include "engine/core/fmt.h"
#include "engine/core/json_tree.h"
#include "engine/core/log.h"
#include "engine/core/user_folders.h"

namespace eng {

namespace fs = std::filesystem;

// An empty base is passed on as it is; adding the suffix would turn it into a path at the file
// system's root.
std::string MachineSettings::defaultPath() {
  std::string base = baseFolder("XDG_CONFIG_HOME", ".config");
  return base.empty() ? base : base + "/robodig/settings.json";
}

MachineSettings MachineSettings::load(const std::string& path) {
  MachineSettings s;
  if (path.empty()) {
    logError("settings: there is no home folder (HOME is unset or not a path, and the account has none) and no "
             "XDG_CONFIG_HOME; using the default settings, and changes to them are not saved");
    return s;
  }
  // A damaged or unreadable file is moved aside, so that the save at exit, which writes the
  // defaults in its place, keeps a copy; the log says once where it went.
  auto setAside = [&](const std::string& why) {
    auto moved = setFileAside(path, "corrupt");
    logError("settings: " + why + "; using the default settings" +
             (moved ? ", the damaged file is kept as " + moved.value() : " (" + moved.error() + ")"));
  };
  struct stat st;
  // lstat looks at a link itself, so a dangling symlink is not taken for a first run. Any error
  // other than ENOENT also goes on to the read, which reports it.
  if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) return s;  // first run
  Result<std::string> text = readTextFile(path, {.maxBytes = size_t(16) << 20, .regularOnly = true});
  if (!text) {
    setAside(text.error());
    return s;
  }
  auto parsed = parseJson(std::move(text.value()), path);
  if (!parsed || !parsed.value().is_object()) {
    setAside(parsed ? path + " is not a JSON object" : parsed.error());
    return s;
  }
  const Json& j = parsed.value();
  // Each number is checked against its range as a double, before any conversion: a value
  // outside it (100000, -1e300, 0.5 for a count) keeps the default of that field only.
  auto get = [&](const char* key, auto& field, double lo, double hi) {
    using T = std::decay_t<decltype(field)>;
    auto it = j.find(key);
    if (it == j.end()) return;
    // A number is not accepted for a switch, nor true or false for a number.
    bool ok = std::is_same_v<T, bool> ? it->is_boolean() : it->is_number();
    if (!ok) {
      logError("settings: " + path + ": \"" + key + "\" has the wrong kind of value; keeping the default");
      return;
    }
    if constexpr (std::is_same_v<T, bool>) {
      field = it->template get<bool>();
    } else {
      const double v = it->template get<double>();
      // A whole number written as 800.0 is accepted for an integer field; 800.5 is not.
      const bool whole = std::is_floating_point_v<T> || v == std::floor(v);
      // Written as a negated "inside" test so that a NaN, which fails both comparisons, is
      // rejected too.
      if (!(v >= lo && v <= hi) || !whole) {
        logError("settings: " + path + ": \"" + key + "\" is " + it->dump() + ", outside " + fmt("{}..{}", lo, hi) +
                 "; keeping the default");
        return;
      }
      // The cast must stay after the range check, since converting a double that does not fit an
      // int is undefined behaviour.
      field = T(v);
    }
  };
  // The widest symmetric int range. Used as a lower bound it lets negative sizes and frame caps
  // through to the clamps below instead of rejecting them. The 1e9 bounds do the same for the
  // float fields: a volume of 3 becomes 1, but 2e9 is logged and the default kept.
  constexpr double kInt = 2147483647;
  get("fullscreen", s.fullscreen, 0, 1);
  get("windowX", s.windowX, -kMaxPosition, kMaxPosition);
  get("windowY", s.windowY, -kMaxPosition, kMaxPosition);
  get("windowWidth", s.windowWidth, -kInt, kMaxSize);
  get("windowHeight", s.windowHeight, -kInt, kMaxSize);
  get("display", s.display, 0, 1000);
  get("pauseOnFocusLoss", s.pauseOnFocusLoss, 0, 1);
  get("volume", s.volume, -1e9, 1e9);
  get("musicVolume", s.musicVolume, -1e9, 1e9);
  get("effectsVolume", s.effectsVolume, -1e9, 1e9);
  get("uiScale", s.uiScale, -1e9, 1e9);
  get("renderScale", s.renderScale, -1e9, 1e9);
  get("keyHints", s.keyHints, 0, 1);
  get("frameCap", s.frameCap, -kInt, kInt);
  // A missing key is silent here and for the bindings, as in get; only a present but unusable
  // value is logged.
  if (auto q = j.find("quality"); q != j.end()) {
    if (q->is_string() && (*q == "high" || *q == "low"))
      s.quality = q->get<std::string>();
    else
      logError("settings: " + path + ": \"quality\" is " + q->dump() + ", not \"high\" or \"low\"; keeping \"" +
               s.quality + "\"");
  }
  if (auto b = j.find("bindings"); b != j.end()) {
    if (b->is_object())
      s.bindings = *b;
    else
      logError("settings: " + path + ": \"bindings\" is not an object; using the game's controls");
  }
  // Small but sane values are raised to the smallest window and the quietest volume.
  s.windowWidth = std::max(s.windowWidth, 320);
  // There is no upper clamp on the size because get has already refused anything above kMaxSize.
  s.windowHeight = std::max(s.windowHeight, 240);
  s.volume = std::clamp(s.volume, 0.f, 1.f);
  s.musicVolume = std::clamp(s.musicVolume, 0.f, 1.f);
  s.effectsVolume = std::clamp(s.effectsVolume, 0.f, 1.f);
  s.uiScale = std::clamp(s.uiScale, 0.75f, 1.5f);
  s.renderScale = std::clamp(s.renderScale, 0.5f, 1.f);
  // A negative cap becomes 0, so -5 and 0 load the same.
  s.frameCap = std::max(s.frameCap, 0);
  return s;
}

Status MachineSettings::save(const std::string& path) const {
  if (path.empty()) return {};  // no folder for settings: the load said so once
  nlohmann::json j = {{"fullscreen", fullscreen},
                      {"windowX", windowX},
                      {"windowY", windowY},
                      {"windowWidth", windowWidth},
                      {"windowHeight", windowHeight},
                      {"display", display},
                      {"pauseOnFocusLoss", pauseOnFocusLoss},
                      {"volume", volume},
                      {"musicVolume", musicVolume},
                      {"effectsVolume", effectsVolume},
                      {"uiScale", uiScale},
                      {"quality", quality},
                      {"renderScale", renderScale},
                      {"keyHints", keyHints},
                      {"frameCap", frameCap}};
  // Bindings that are not an object are left out, so the next load finds no key and does not log a
  // wrong kind.
  if (bindings.is_object()) j["bindings"] = bindings;
  std::string text = j.dump(2) + "\n";
  fs::path file(path);
  std::error_code ec;
  // A bare file name has no parent to create, and ec then stays clear. A folder that already
  // exists is not an error either.
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  if (ec) return Error{"settings: cannot create the folder of " + path + ": " + ec.message()};
  // The text is complete before the file is touched, and a failed write is returned to the caller
  // rather than logged here.
  Status st = writeFileAtomically(path, text);
  if (!st) return Error{"settings: " + st.error()};
  return {};
}

}  // namespace eng
