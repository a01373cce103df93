// Loader that opens the main menu by name as soon as its scene starts.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace game {

/// Loads the scene "main menu" at start.
class LoadScene : public eng::Behaviour {
 public:
  void start() override;
  static void describe(eng::Describe<LoadScene>& d);
};

}  // namespace game
