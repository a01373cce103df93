// The shell tests' fixture: a saved store of its own, the shipped assets, and helpers to
// load a shell screen and drive it through its buttons.
#pragma once

#include <string>

#include "engine/scene/asset_database.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui.h"
#include "tests/state/saved_store.h"

namespace game::test {

class Shell : public SavedStore {
 protected:
  Shell() { eng::AssetDatabase::setRoot(ROBODIG_SOURCE_ASSETS); }

  void loadScene(int index) {
    eng::Status s = eng::SceneManager::of(world).loadNow(index);
    ASSERT_TRUE(s) << s.error();
    step();
  }
  bool click(const std::string& path) {
    bool ok = eng::Ui::of(world).click(path);
    step();
    return ok;
  }
  bool shown(const std::string& path) {
    eng::GameObject* g = eng::Ui::of(world).find(path);
    return g && g->activeInHierarchy();
  }
  int activeScene() { return eng::SceneManager::of(world).activeScene().index; }
};

}  // namespace game::test
