// What finishes one tutorial step without its button: the player doing what the message
// asks. GameTutorial holds one per message, in the order of its messages.
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace game {

/// The action that completes one tutorial message.
struct TutorialStep {
  /// Virtual axes or buttons of the input layer ("Vertical", "Jump", "Swap"): the step is done
  /// when any axis is pushed or any button goes down while the message is open.
  std::vector<std::string> inputs;
  /// On-screen controls (the pads, the swap button): the step is done when one is pressed.
  std::vector<eng::Ref<eng::GameObject>> controls;
  /// The step is done when the player's active form changes (robot to excavator or back).
  bool formSwap = false;

  static void describe(eng::Describe<TutorialStep>& d);
};

}  // namespace game
