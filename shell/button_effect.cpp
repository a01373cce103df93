/*
 * Tilts the button before starting the tween, so the swing runs between that tilt and -5 degrees;
 * no fields are registered.
 */
#include "shell/button_effect.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/kit/tween.h"

namespace game {

ENG_REGISTER(ButtonEffect);

void ButtonEffect::start() {
  transform().rotate(eng::Vec3{0, 0, 5}, eng::Space::Self);
  eng::Tween::rotateZ(gameObject(), -5, 45).setEase(eng::Ease::Linear).setLoopPingPong();
}

void ButtonEffect::describe(eng::Describe<ButtonEffect>&) {}

}  // namespace game
