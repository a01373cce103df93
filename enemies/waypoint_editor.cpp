/*
 * Draws the marker as a square centred on its screen position, while patrol routes are shown.
 */
#include "enemies/waypoint_editor.h"

#include <algorithm>

#include "enemies/patrol_route.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/gui.h"

namespace game {

ENG_REGISTER(WaypointEditor);

void WaypointEditor::onGUI() {
  if (!PatrolRoute::showRoutes()) return;
  eng::Camera* cam = eng::Camera::main(world());
  if (!cam) return;
  const float h = eng::Camera::screenSize().y;
  eng::Vec3 c = cam->worldToScreenPoint(transform().position());
  // A depth of zero or less is not in front of the camera.
  if (c.z <= 0) return;
  // A point 3 m to the camera's right gives the half-size in pixels, held between 3 and 60.
  eng::Vec3 e = cam->worldToScreenPoint(transform().position() + cam->transform().right() * 3.f);
  const float r = std::clamp(glm::length(eng::Vec2(e - c)), 3.f, 60.f);
  eng::Gui::of(world()).drawRect({c.x - r, h - c.y - r, 2 * r, 2 * r}, col);
}

void WaypointEditor::describe(eng::Describe<WaypointEditor>& d) { d.field("col", &WaypointEditor::col); }

}  // namespace game
