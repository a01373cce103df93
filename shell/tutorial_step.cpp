/*
 * Lists a tutorial step's three completion conditions, each under its name, for the engine's
 * reflection.
 */
#include "shell/tutorial_step.h"

namespace game {

void TutorialStep::describe(eng::Describe<TutorialStep>& d) {
  d.field("inputs", &TutorialStep::inputs)
      .field("controls", &TutorialStep::controls)
      .field("formSwap", &TutorialStep::formSwap);
}

}  // namespace game
