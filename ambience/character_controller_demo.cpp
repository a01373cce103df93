/*
 * Reads two input axes each frame, keeps them in its fields and forwards them to an animator
 * resolved at creation.
 */
#include "ambience/character_controller_demo.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace game {

ENG_REGISTER(CharacterControllerDemo);

void CharacterControllerDemo::awake() {
  world().time().timeScale = 1;
  // An animator already set wins; the lookup only fills an empty reference. If that finds none,
  // update still records the axes and skips the parameters.
  if (!anim) anim = gameObject().get<eng::Animator>();
}

void CharacterControllerDemo::update() {
  horizontal = world().input().getAxis("Horizontal");
  veritcal = world().input().getAxis("Vertical");
  if (eng::Animator* a = anim.get()) {
    a->setFloat("x", horizontal);
    a->setFloat("y", veritcal);
  }
}

void CharacterControllerDemo::describe(eng::Describe<CharacterControllerDemo>& d) {
  d.field("horizontal", &CharacterControllerDemo::horizontal)
      .field("veritcal", &CharacterControllerDemo::veritcal)
      .field("anim", &CharacterControllerDemo::anim);
}

}  // namespace game
