// Loader that opens "Level1".."Level4" by GlobalEngine.currentScene at start. The game never
// sets currentScene (it stays 0), so in the shipped game this loads nothing.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace game {

/// Loads the scene named after GlobalEngine.currentScene (1..4) at start.
class LoadMainMenu : public eng::Behaviour {
 public:
  void start() override;
  static void describe(eng::Describe<LoadMainMenu>& d);
};

}  // namespace game
