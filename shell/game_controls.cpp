/*
 * Loads the controls file in three steps, existence check, reading and parsing, and hands a
 * failure of any step to the caller as an error.
 */
#include "shell/game_controls.h"

#include "engine/scene/asset_database.h"

namespace game {

eng::Result<eng::InputBindings> GameControls::load() {
  if (!eng::AssetDatabase::exists(kFile))
    return eng::Error{std::string(kFile) + ": the game's controls are missing from " + eng::AssetDatabase::root()};
  eng::Result<std::string> text = eng::AssetDatabase::readText(kFile);
  if (!text) return eng::Error{text.error()};
  return eng::InputBindings::parse(std::move(text.value()), kFile);
}

}  // namespace game
