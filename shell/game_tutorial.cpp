/*
 * Runs the messages as a two-part gate: x is the number expected next and nextMsg says whether it
 * may be acknowledged now. ShowInstruction closes the gate and ShowNextMsg opens it again after
 * its wait.
 */
#include "shell/game_tutorial.h"

#include "engine/core/world.h"

namespace game {

ENG_REGISTER(GameTutorial);

void GameTutorial::show(int message, bool on) {
  // Numbers start at 1, so message 1 is entry 0; numbers out of range and unset entries are
  // ignored.
  if (message >= 1 && message <= int(Instruction.size()) && Instruction[size_t(message - 1)])
    Instruction[size_t(message - 1)]->setActive(on);
}

void GameTutorial::start() {
  if (btn) btn->setEnabled(true);
  if (MsgPanel) MsgPanel->setActive(true);
  show(1, true);
  nextMsg = true;
  x = x + 1;
}

void GameTutorial::ShowInstruction(int count) {
  if (!nextMsg || count != x) return;
  x = count + 1;
  // The wait in ShowNextMsg runs on game time and would not end while the clock is frozen.
  world().time().timeScale = 1;
  if (MsgPanel) MsgPanel->setActive(false);
  show(count, false);
  nextMsg = false;
  startSequence(ShowNextMsg(count));
}

eng::Sequence GameTutorial::ShowNextMsg(int acknowledged) {
  if (btn) {
    btn->setEnabled(false);
    btn->gameObject().transform().setLocalScale({0.8476393f, 0.8476393f, 1});
  }
  co_await eng::wait(3);
  // After the last message nextMsg stays false, so later acknowledgements do nothing.
  if (acknowledged != int(Instruction.size())) {
    if (MsgPanel) MsgPanel->setActive(true);
    show(acknowledged + 1, true);
    nextMsg = true;
  }
}

void GameTutorial::describe(eng::Describe<GameTutorial>& d) {
  d.field("Instruction", &GameTutorial::Instruction)
      .field("MsgPanel", &GameTutorial::MsgPanel)
      .field("btn", &GameTutorial::btn)
      .field("nextMsg", &GameTutorial::nextMsg)
      .field("x", &GameTutorial::x)
      .method("ShowInstruction", &GameTutorial::ShowInstruction);
}

}  // namespace game
