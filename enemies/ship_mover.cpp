/*
 * Registers ShipMover and exposes its two public settings by name.
 */
#include "enemies/ship_mover.h"

namespace game {

ENG_REGISTER(ShipMover);

void ShipMover::describe(eng::Describe<ShipMover>& d) {
  d.field("wayRoot", &ShipMover::wayRoot).field("targetDistance", &ShipMover::targetDistance);
}

}  // namespace game
