/*
 * Registers an empty OnDead receiver; the cast in describe selects the overload without
 * parameters.
 */
#include "enemies/flight_on_dead.h"

namespace game {

ENG_REGISTER(FlightOnDead);

void FlightOnDead::OnDead(eng::GameObject*) {}

void FlightOnDead::describe(eng::Describe<FlightOnDead>& d) {
  d.method("OnDead", static_cast<void (FlightOnDead::*)()>(&FlightOnDead::OnDead));
}

}  // namespace game
