/*
 * Applies two layers of input bindings in order, the game's first and the player's second, and
 * only a failure in the first is returned.
 */
#include "app/controls.h"

#include "engine/core/log.h"
#include "engine/input/input_bindings.h"
#include "shell/game_controls.h"

namespace app {

eng::Status applyControls(eng::Input& in, const nlohmann::json& playerBindings) {
  eng::Result<eng::InputBindings> game = game::GameControls::load();
  if (!game) return eng::Error{game.error()};
  game.value().applyTo(in);
  // Null or any other non-object JSON skips the player's layer without a log line.
  if (playerBindings.is_object()) {
    if (auto b = eng::InputBindings::fromJson(playerBindings, "settings.json: bindings"))
      b.value().applyTo(in);
    else
      eng::logError(b.error() + "; using the game's controls");
  }
  return {};
}

}  // namespace app
