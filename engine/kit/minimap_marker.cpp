/*
 * Describes the marker's three fields by name for reflection and registers the component.
 */
#include "engine/kit/minimap_marker.h"

namespace eng {

void MinimapMarker::describe(Describe<MinimapMarker>& d) {
  d.field("color", &MinimapMarker::color).field("icon", &MinimapMarker::icon).field("size", &MinimapMarker::size);
}

ENG_REGISTER(MinimapMarker);

}  // namespace eng
