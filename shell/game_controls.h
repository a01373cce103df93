// The game's own controls, the file assets/input.json: what every form's keys, mouse buttons
// and pad buttons do before a player changes anything. The program applies it at start, the
// options screen goes back to it on "reset", and --validate checks it.
#pragma once

#include "engine/core/result.h"
#include "engine/input/input_bindings.h"

namespace game {

/// Reader of the game's controls file.
class GameControls {
 public:
  /// The file, under the assets folder.
  static constexpr const char* kFile = "input.json";

  /// Reads the file. A missing or unreadable file, a syntax error (file, line and column) and
  /// bad data (the entry) are errors: without it the game would play with other keys than
  /// its players and its replays expect.
  static eng::Result<eng::InputBindings> load();
};

}  // namespace game
