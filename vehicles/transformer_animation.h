// A self-running display of the transformation: from creation on it plays the display
// model's "CarOn" and "RobotOn" states in turn, every 10 seconds of game time.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"
#include "engine/core/sequence.h"

namespace game {

/// Alternates the transformation display every 10 s.
class TransformerAnimation : public eng::Behaviour {
 public:
  eng::Ref<eng::Animator> Transformer;  ///< animator of the display model ("CarOn", "RobotOn")

  void start() override;
  static void describe(eng::Describe<TransformerAnimation>& d);

 private:
  eng::Sequence firstwait();
  eng::Sequence waitforchangeincar();
  eng::Sequence waitforchangeinrebot();
};

}  // namespace game
