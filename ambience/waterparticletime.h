// A water splash that clears itself away: from its first frame its object is removed one
// second later. On the splash that rounds leave where they hit the sea.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace game {

/// Removes its object about a second after it appears.
class waterparticletime : public eng::Behaviour {
 public:
  void update() override;
  static void describe(eng::Describe<waterparticletime>&) {}
};

}  // namespace game
