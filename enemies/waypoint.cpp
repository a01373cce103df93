/*
 * Switches off the marker's mesh renderer on waking, if it has one, and exposes no fields.
 */
#include "enemies/waypoint.h"

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"

namespace game {

ENG_REGISTER(Waypoint);

void Waypoint::awake() {
  if (eng::MeshRenderer* r = gameObject().get<eng::MeshRenderer>()) r->setEnabled(false);
}

void Waypoint::describe(eng::Describe<Waypoint>&) {}

}  // namespace game
