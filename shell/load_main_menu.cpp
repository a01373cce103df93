/*
 * Builds a scene name from a number at start, 3 giving "Level3"; numbers outside 1 to 4 load
 * nothing.
 */
#include "shell/load_main_menu.h"

#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "state/global_engine.h"

namespace game {

ENG_REGISTER(LoadMainMenu);

void LoadMainMenu::start() {
  const int n = GlobalEngine::currentScene;
  if (n >= 1 && n <= 4) eng::SceneManager::of(world()).load("Level" + std::to_string(n));
}

void LoadMainMenu::describe(eng::Describe<LoadMainMenu>&) {}

}  // namespace game
