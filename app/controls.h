// The controls of a run: the game's default bindings from assets/input.json, then the
// player's own from the machine settings. The program calls it once the World exists.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/result.h"
#include "engine/input/input.h"

namespace app {

/// Applies assets/input.json and then `playerBindings` (null for none) to `in`. A missing or
/// bad game file is an error naming the file and entry; bad player bindings are logged and
/// skipped.
eng::Status applyControls(eng::Input& in, const nlohmann::json& playerBindings);

}  // namespace app
