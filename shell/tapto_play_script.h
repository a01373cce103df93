// The start-up screen's tap to play: records ad consent on first launch, starts the ad
// service and its banner, and leads to the main menu on a tap, a click, Enter or the
// gamepad's south button (the screen's full-size button calls LoadMenuScene).
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace game {

/// Component on the start-up screen.
class TaptoPlayScript : public eng::Behaviour {
 public:
  void awake() override;
  void start() override;
  void update() override;
  /// Loads the main menu (scene 1).
  void LoadMenuScene();

  static void describe(eng::Describe<TaptoPlayScript>& d);
};

}  // namespace game
