/*
 * Finds the World's Sky for its callers and registers the component's ten tunable fields by name
 * with the reflection layer, so the strings passed to field() are the keys that outside data
 * refers to.
 */
#include "engine/render/sky.h"

#include "engine/core/world.h"

namespace eng {

Sky* Sky::active(const World& world) { return world.findObjectOfType<Sky>(); }

void Sky::describe(Describe<Sky>& d) {
  d.field("zenith", &Sky::zenith)
      .field("horizon", &Sky::horizon)
      .field("ground", &Sky::ground)
      .field("sunSize", &Sky::sunSize)
      .field("cloudColor", &Sky::cloudColor)
      .field("cloudCover", &Sky::cloudCover)
      .field("cloudSpeed", &Sky::cloudSpeed)
      .field("groundHeight", &Sky::groundHeight)
      .field("fogStart", &Sky::fogStart)
      .field("fogEnd", &Sky::fogEnd);
}

ENG_REGISTER(Sky);

}  // namespace eng
