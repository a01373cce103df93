// Hides and locks the mouse cursor when its scene starts (screens steered by mouse look).
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace game {

/// Cursor hider.
class HideMouse : public eng::Behaviour {
 public:
  void start() override;
  static void describe(eng::Describe<HideMouse>& d);
};

}  // namespace game
