/*
 * Logs a line when a collision begins with an object tagged Terrain and changes no state.
 */
#include "enemies/flight_on_hit.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collision.h"

namespace game {

ENG_REGISTER(FlightOnHit);

void FlightOnHit::describe(eng::Describe<FlightOnHit>& d) {
  d.field("Tag", &FlightOnHit::Tag).field("Damage", &FlightOnHit::Damage).field("SoundOnHit", &FlightOnHit::SoundOnHit);
}

void FlightOnHit::onCollisionEnter(const eng::Collision& c) {
  // The object pointer may be null, so it is tested first.
  if (c.gameObject && c.gameObject->tag == "Terrain") eng::log("destroying!!!");
}

}  // namespace game
