// Shows a machine of the game in a menu scene: builds a copy of a prefab's model (its
// objects' placement and their MeshRenderers alone, none of its behaviour, physics or sound)
// under this object, and turns it slowly on the spot like a display stand.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace game {

/// A prefab's look, on show.
class ModelShowcase : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> model;  ///< the prefab whose model is shown (its active parts)
  float turnSpeed = 12;             ///< degrees per second the stand turns about its up axis

  void awake() override;
  void update() override;
  static void describe(eng::Describe<ModelShowcase>& d);
};

}  // namespace game
