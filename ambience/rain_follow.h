// Keeps a rain emitter over the player's view: every frame the object is put 50 m above the
// main camera, wherever it goes. Placed with the storm in the levels that have one.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"

namespace game {

/// Rides 50 m above the main camera.
class RainFollow : public eng::Behaviour {
 public:
  eng::Ref<eng::Transform> camTrans;  ///< the main camera's node, found at creation

  void awake() override;
  void update() override;
  static void describe(eng::Describe<RainFollow>& d);
};

}  // namespace game
