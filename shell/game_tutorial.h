// The tutorial panels: messages shown one at a time in a message panel. The player
// acknowledges the open message through its button (which passes the message's number); the
// panel closes and, 3 seconds of game time later, the next message opens, until the last
// one. Acknowledgements out of turn are ignored. The button's animator plays only while the
// first message waits.
#pragma once

#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"
#include "engine/core/sequence.h"

namespace game {

/// Component of the tutorial.
class GameTutorial : public eng::Behaviour {
 public:
  std::vector<eng::Ref<eng::GameObject>> Instruction;  ///< the messages in order; message k is entry k-1
  eng::Ref<eng::GameObject> MsgPanel;                  ///< frames the open message
  eng::Ref<eng::Animator> btn;                         ///< animation of the tutorial's button

  void start() override;
  /// Acknowledges message number `count` (1-based).
  void ShowInstruction(int count);
  /// Number of the message that may be acknowledged next.
  int expected() const { return x; }
  bool waitingForAcknowledgement() const { return nextMsg; }

  static void describe(eng::Describe<GameTutorial>& d);

 private:
  eng::Sequence ShowNextMsg(int x);
  void show(int message, bool on);
  bool nextMsg = false;
  int x = 0;
};

}  // namespace game
