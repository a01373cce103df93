// The tutorial panels: messages shown one at a time in a message panel. The player
// acknowledges the open message through its button (which passes the message's number); the
// panel closes and, 3 seconds of game time later, the next message opens, until the last
// one. Acknowledgements out of turn are ignored. The button's animator plays only while the
// first message waits.
//
// A message also leaves on its own, so that it never stays over the game: when the player
// does what it asks (its TutorialStep, once it was up `readTime`) or after `hideAfter` seconds of play, as if its button
// had been pressed (the game's time scale is left alone; a frozen game counts nothing). When
// the level is decided the tutorial closes for good, before the result panel shows. While
// something the minimap marks (an enemy, a person to rescue) stands in sight behind the open
// panel, the panel turns see-through, so it never hides them.
#pragma once

#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"
#include "engine/core/sequence.h"
#include "engine/ui/canvas_group.h"
#include "shell/tutorial_step.h"

namespace game {

/// Component of the tutorial.
class GameTutorial : public eng::Behaviour {
 public:
  std::vector<eng::Ref<eng::GameObject>> Instruction;  ///< the messages in order; message k is entry k-1
  eng::Ref<eng::GameObject> MsgPanel;                  ///< frames the open message
  eng::Ref<eng::Animator> btn;                         ///< animation of the tutorial's button
  /// What completes each message, in the order of `Instruction`; a message without an entry
  /// leaves by its button or by the time limit only.
  std::vector<TutorialStep> Steps;
  float hideAfter = 8;  ///< seconds of game time a message stays open at most; 0: until acknowledged
  /// Seconds of game time a message stays up before its step can close it, so that a player
  /// already doing what it says still reads it.
  float readTime = 1.5f;
  /// The message panel's group: its opacity drops to `coveredAlpha` while a marked object
  /// stands behind the panel on screen, in the camera's line of sight.
  eng::Ref<eng::CanvasGroup> panelGroup;
  float coveredAlpha = 0.25f;  ///< panel opacity over a marked object, 0..1
  float markHeight = 2;        ///< metres above a marked object's origin that count as the object too

  void start() override;
  void update() override;
  /// Acknowledges message number `count` (1-based).
  void ShowInstruction(int count);
  /// Number of the message that may be acknowledged next.
  int expected() const { return x; }
  bool waitingForAcknowledgement() const { return nextMsg; }
  /// True once the level was decided and the tutorial closed for good.
  bool closedForLevelEnd() const { return closed; }

  static void describe(eng::Describe<GameTutorial>& d);

 private:
  eng::Sequence ShowNextMsg(int x);
  void show(int message, bool on);
  void acknowledge(int count);
  void opened();
  bool stepDone(int message) const;
  void closeForGood();
  void keepMarkedInSight();
  bool nextMsg = false;
  int x = 0;
  bool closed = false;
  float openFor = 0;                     // game seconds the open message has been up
  bool stepSeen = false;                 // its step was done while it was open
  eng::ObjectId formAtOpen = 0;          // the player's form when the message opened
};

}  // namespace game
