/*
 * Alternates the CarOn and RobotOn animations through sequences that start one another. start()
 * launches firstwait(), and the two waiting sequences then hand over to each other without end:
 * CarOn first plays about 10.1 seconds after the start, RobotOn at 20.1, CarOn again at 30.1.
 */
#include "vehicles/transformer_animation.h"

#include "engine/anim/animator_contract.h"
#include "vehicles/transformer_animator_names.h"

namespace game {

ENG_REGISTER(TransformerAnimation);
// Initialising this constant makes the registration call at program start-up; the lambda returns
// null when no Transformer is set.
static const bool kTransformerNamesRegistered = eng::registerAnimatorContract<TransformerAnimation>(
    "Transformer",
    [](TransformerAnimation& t) -> const eng::AnimatorController* {
      return t.Transformer ? t.Transformer->controller.get() : nullptr;
    },
    {{}, {transformer_anim::CarOn, transformer_anim::RobotOn}, {}});

void TransformerAnimation::describe(eng::Describe<TransformerAnimation>& d) {
  d.field("Transformer", &TransformerAnimation::Transformer);
}

void TransformerAnimation::start() { startSequence(firstwait()); }

// Each wait hands over to a fresh sequence, so the loop never deepens a chain of awaits.
eng::Sequence TransformerAnimation::firstwait() {
  co_await eng::wait(0.1f);
  startSequence(waitforchangeincar());
}

eng::Sequence TransformerAnimation::waitforchangeincar() {
  co_await eng::wait(10);
  // An unset Transformer skips only the play call; the cycle goes on.
  if (Transformer) Transformer->play(transformer_anim::CarOn);
  startSequence(waitforchangeinrebot());
}

eng::Sequence TransformerAnimation::waitforchangeinrebot() {
  co_await eng::wait(10);
  if (Transformer) Transformer->play(transformer_anim::RobotOn);
  startSequence(waitforchangeincar());
}

}  // namespace game
