// The level select screen: one button per level, those past the saved level locked (not
// clickable, with their lock mark shown), the back button and key, and the start of a level:
// the chosen number goes into GameManager and the gameplay scene loads asynchronously behind
// the loading overlay, whose bar follows the load.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"
#include "engine/core/sequence.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"

namespace game {

/// Component on the level select screen.
class LevelSelect : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> Load_Screen;            ///< loading overlay shown while the gameplay scene loads
  bool Locked = true;                               ///< levels past the saved level are locked
  std::vector<eng::Ref<eng::Button>> LevelButtons;  ///< one per level, in order (entry 0 is level 1)
  eng::Ref<eng::Slider> FillBar;                    ///< loading progress, 0..1
  int currentlevel = 0;                             ///< the saved highest unlocked level, read at start

  void start() override;
  void update() override;

  /// Level button: starts level i (1-based).
  void PlayLevel(int i);
  /// Back button: to the main menu.
  void BackBtn();
  /// Quits the game.
  void GameQuit();
  /// The pending load of the gameplay scene, if a level was chosen.
  const std::shared_ptr<eng::SceneLoadOperation>& pending() const { return async; }

  static void describe(eng::Describe<LevelSelect>& d);

 private:
  eng::Sequence LoadLevel();
  std::shared_ptr<eng::SceneLoadOperation> async;
};

}  // namespace game
