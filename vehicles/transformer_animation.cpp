#include "vehicles/transformer_animation.h"

namespace game {

ENG_REGISTER(TransformerAnimation);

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
  if (Transformer) Transformer->play("CarOn");
  startSequence(waitforchangeinrebot());
}

eng::Sequence TransformerAnimation::waitforchangeinrebot() {
  co_await eng::wait(10);
  if (Transformer) Transformer->play("RobotOn");
  startSequence(waitforchangeincar());
}

}  // namespace game
