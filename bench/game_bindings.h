// The game's default controls for a benchmark's World, as the program applies them when it
// makes its World: without them no key reaches the player's guns.
#pragma once

#include <utility>

#include "engine/core/json_tree.h"
#include "engine/core/result.h"
#include "engine/input/input.h"
#include "engine/input/input_bindings.h"
#include "engine/scene/asset_database.h"

namespace bench {

/// Applies assets/input.json to `in`; an error names the file and entry.
inline eng::Status applyGameBindings(eng::Input& in) {
  auto text = eng::AssetDatabase::readText("input.json");
  if (!text) return eng::Error{text.error()};
  auto j = eng::parseJson(std::move(text.value()), "input.json");
  if (!j) return eng::Error{j.error()};
  auto b = eng::InputBindings::fromJson(j.value(), "input.json");
  if (!b) return eng::Error{b.error()};
  b.value().applyTo(in);
  return {};
}

}  // namespace bench
