// The names players read for keys, mouse and pad buttons ("Left mouse", "Pad A", "Space"),
// shared by the options screen, the controls page and the key-hint strip.
#pragma once

#include <string>
#include <vector>

#include "engine/input/input.h"

namespace game {

/// A key's name for players.
std::string keyLabel(eng::Key k);
/// Several keys as "W / Up arrow"; "(none)" for none.
std::string keysLabel(const std::vector<eng::Key>& keys);
/// The keys bound to a control id as InputBindings::usersOf names it ("button Jump",
/// "axis Horizontal-"), from the bindings in use; empty when there is no such control.
std::vector<eng::Key> keysOfControl(const eng::Input& in, const std::string& id);

}  // namespace game
