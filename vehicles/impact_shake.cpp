/*
 * Turns the closing speed of a contact into shake time for the camera's CameraShake.
 */
#include "vehicles/impact_shake.h"

#include <algorithm>

#include "engine/core/math.h"

namespace game {

ENG_REGISTER(ImpactShake);

void ImpactShake::onCollisionEnter(const eng::Collision& c) {
  CameraShake* s = Shake.get();
  const float v = glm::length(c.relativeVelocity);
  if (!s || v < minSpeed || minSpeed <= 0) return;
  // At the defaults 6 m/s gives 0.6 s and 9 m/s is capped to 0.8; a larger value already set
  // stays.
  s->shake = std::max(s->shake, std::min(maxSeconds, seconds * v / minSpeed));
}

void ImpactShake::describe(eng::Describe<ImpactShake>& d) {
  d.field("Shake", &ImpactShake::Shake)
      .field("minSpeed", &ImpactShake::minSpeed)
      .field("seconds", &ImpactShake::seconds)
      .field("maxSeconds", &ImpactShake::maxSeconds);
}

}  // namespace game
