#include "enemies/level_navigation.h"

#include "engine/core/log.h"
#include "engine/scene/scene_settings.h"

namespace game {

ENG_REGISTER(LevelNavigation);

void LevelNavigation::start() {
  if (eng::Status s = eng::SceneSettings::of(world()).buildNavigation(); !s)
    eng::logError("LevelNavigation: navigation mesh of " + gameObject().name + ": " + s.error());
}

void LevelNavigation::describe(eng::Describe<LevelNavigation>& d) { (void)d; }

}  // namespace game
