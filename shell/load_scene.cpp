/*
 * Requests the menu scene at start and holds no state of its own.
 */
#include "shell/load_scene.h"

#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"

namespace game {

ENG_REGISTER(LoadScene);

void LoadScene::start() { eng::SceneManager::of(world()).load(std::string("main menu")); }

void LoadScene::describe(eng::Describe<LoadScene>&) {}

}  // namespace game
