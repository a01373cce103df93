#include "ambience/flicker.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace game {

ENG_REGISTER(flicker);

void flicker::awake() {
  light_ = gameObject().get<eng::Light>();
  random_.seed(uint32_t(id()) * 2654435761u + 1);
}

void flicker::update() {
  eng::Light* l = light_.get();
  if (!l) return;
  const float k = flickerCurve.EvaluateStep(world().time().deltaTime, random_);
  // A curve without a loop length gives no light level: the lamp keeps what it has.
  if (flickerCurve.hasLength()) l->intensity = lightIntensity * k;
}

void flicker::describe(eng::Describe<flicker>& d) {
  d.field("lightIntensity", &flicker::lightIntensity).field("flickerCurve", &flicker::flickerCurve);
}

}  // namespace game
