// A marker left on a destroyed enemy's effects: it holds one designer reference and, when
// created, waits 2 seconds and ends; it changes nothing.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace game {

/// Inert two-second marker of a wreck's effect.
class DeadDestroyerParticle2 : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> obj;  ///< not read

  void start() override;
  static void describe(eng::Describe<DeadDestroyerParticle2>& d);

 private:
  eng::Sequence wait2();
};

}  // namespace game
