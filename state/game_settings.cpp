/*
 * Loads, checks and caches the game's settings. get() resolves the file under the asset root and
 * passes it to load(), which parses it, fills a record and validates its values. A failure at any
 * stage arrives in get() as one error, and the cache then holds a default record instead, so
 * callers get usable settings either way.
 */
#include "state/game_settings.h"

#include <memory>

#include "engine/core/file_io.h"
#include "engine/core/json_tree.h"
#include "engine/core/log.h"
#include "engine/core/process.h"
#include "engine/scene/scene_loader.h"

namespace game {
namespace {

// rfind with position 0 can match only at the start, so this is a prefix test. It is
// case-sensitive.
bool isWebAddress(const std::string& s) { return s.rfind("https://", 0) == 0 || s.rfind("http://", 0) == 0; }

// An empty address passes, because the address settings are optional and default to empty.
eng::Status checkAddress(const std::string& file, const std::string& ptr, const std::string& s) {
  if (s.empty() || isWebAddress(s)) return {};
  return eng::Error{file + ": " + ptr + ": expected an http:// or https:// address, got \"" + s + "\""};
}

}  // namespace

void GameSettings::describe(eng::Describe<GameSettings>& d) {
  d.field("leaderboardID", &GameSettings::leaderboardID)
      .field("developerPage", &GameSettings::developerPage)
      .field("storePage", &GameSettings::storePage)
      .field("privacyPages", &GameSettings::privacyPages)
      .field("promotionPages", &GameSettings::promotionPages);
}

// Stops at the first failing stage. The record is a local, so a half-filled one is never handed
// out.
eng::Result<GameSettings> GameSettings::load(const std::string& file) {
  eng::Result<std::string> text = eng::readTextFile(file);
  if (!text) return eng::Error{file + ": cannot be opened"};
  auto parsed = eng::parseJson(std::move(text.value()), file);  // names the line and column
  if (!parsed) return eng::Error{parsed.error()};
  const eng::Json& j = parsed.value();
  if (!j.is_object()) return eng::Error{file + ": expected an object of settings at the top"};
  GameSettings s;
  eng::ReadContext ctx;
  if (eng::Status st = eng::readFields(eng::recordType<GameSettings>(), &s, j, ctx, ""); !st)
    return eng::Error{file + ": " + st.error()};
  // The built-in id does not help here: a file that gives an empty string overwrites it.
  if (s.leaderboardID.empty()) return eng::Error{file + ": /leaderboardID: expected a non-empty id"};
  // Only web addresses may reach the browser: anything else in the file is refused here.
  if (auto st = checkAddress(file, "/developerPage", s.developerPage); !st) return eng::Error{st.error()};
  if (auto st = checkAddress(file, "/storePage", s.storePage); !st) return eng::Error{st.error()};
  // The index becomes part of the pointer, so a bad second entry is reported as /privacyPages/1.
  for (size_t i = 0; i < s.privacyPages.size(); ++i)
    if (auto st = checkAddress(file, "/privacyPages/" + std::to_string(i), s.privacyPages[i]); !st)
      return eng::Error{st.error()};
  for (size_t i = 0; i < s.promotionPages.size(); ++i)
    if (auto st = checkAddress(file, "/promotionPages/" + std::to_string(i), s.promotionPages[i]); !st)
      return eng::Error{st.error()};
  return s;
}

namespace {
// Read again after a reset: another asset root (--assets) may be chosen between runs of the
// tests or at start-up.
struct SettingsCache {
  std::unique_ptr<GameSettings> settings;
};
}  // namespace

const GameSettings& GameSettings::get() {
  std::unique_ptr<GameSettings>& cached = eng::processObject<SettingsCache>().settings;
  if (!cached) {
    // Resolving the path can fail too; its error is turned into a failed load so that both cases
    // share the fallback below.
    auto path = eng::AssetLoaders::resolve("settings.json");
    auto r = path ? load(path.value()) : eng::Result<GameSettings>(eng::Error{path.error()});
    if (r) {
      cached = std::make_unique<GameSettings>(std::move(r.value()));
    } else {
      eng::logError("GameSettings: " + r.error() + "; using the built-in settings");
      // Caching the defaults also means that a bad file is logged once, not at every call.
      cached = std::make_unique<GameSettings>();
    }
  }
  return *cached;
}

}  // namespace game
