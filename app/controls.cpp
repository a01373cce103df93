/*
 * Reads two sets of bindings in turn, each parsed into its own InputBindings and applied to the
 * Input only when that parse succeeds. Only the first set can make the call fail.
 */
#include "app/controls.h"

#include "engine/core/json_tree.h"
#include "engine/core/log.h"
#include "engine/input/input_bindings.h"
#include "engine/scene/asset_database.h"

namespace app {

eng::Status applyControls(eng::Input& in, const nlohmann::json& playerBindings) {
  const std::string file = "input.json";
  // A missing input.json is not an error: the player's bindings are still tried.
  if (eng::AssetDatabase::exists(file)) {
    eng::Result<std::string> text = eng::AssetDatabase::readText(file);
    if (!text) return eng::Error{text.error()};
    auto j = eng::parseJson(std::move(text.value()), file);
    if (!j) return eng::Error{j.error()};
    eng::InputBindings b;
    std::string error;
    if (!eng::InputBindings::fromJson(j.value(), file, b, error)) return eng::Error{error};
    b.applyTo(in);
  }
  if (playerBindings.is_object()) {
    eng::InputBindings b;
    std::string error;
    if (eng::InputBindings::fromJson(playerBindings, "settings.json: bindings", b, error))
      b.applyTo(in);
    else
      eng::logError(error + "; using the game's controls");
  }
  return {};
}

}  // namespace app
