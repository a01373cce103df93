// Drives an animated character from the movement axes in the demo scene: it passes
// "Horizontal" and "Vertical" to the animation parameters "x" and "y" every frame. At
// creation it sets the time scale to 1, which would unfreeze a level behind its panels, so it
// belongs in the demo scene only.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace game {

/// Axis-driven character for the demo scene.
class CharacterControllerDemo : public eng::Behaviour {
 public:
  float horizontal = 0;        ///< last "Horizontal" axis, -1..1
  float veritcal = 0;          ///< last "Vertical" axis, -1..1
  eng::Ref<eng::Animator> anim;  ///< the character's animator; the one on this object when unset

  void awake() override;
  void update() override;
  static void describe(eng::Describe<CharacterControllerDemo>& d);
};

}  // namespace game
