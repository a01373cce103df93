// Spends the coin store's saved grants at the start of a level of the gameplay scene:
// extra seconds on the countdown of a timed level (untimed levels keep them for later) and
// extra health for the level. Runs once, right after the LevelManager has set the level up,
// and shows what it gave in its notice text for a few seconds.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"
#include "engine/ui/text.h"

namespace game {

/// Component in the gameplay scene.
class StoreGrantApplier : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> Notice;  ///< shown while the notice is up
  eng::Ref<eng::Text> NoticeText;    ///< what was given
  float NoticeSeconds = 6;           ///< seconds of real time the notice stays, > 0

  void update() override;
  /// True once the grants of this level were looked at.
  bool applied() const { return done; }

  static void describe(eng::Describe<StoreGrantApplier>& d);

 private:
  bool done = false;
  float noticeUntil = -1;
};

}  // namespace game
