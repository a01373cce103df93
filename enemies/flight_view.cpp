/*
 * Registers the class and lists its public fields by name; the private indexCamera is not listed.
 */
#include "enemies/flight_view.h"

namespace game {

ENG_REGISTER(FlightView);

void FlightView::describe(eng::Describe<FlightView>& d) {
  d.field("Target", &FlightView::Target)
      .field("chtarget", &FlightView::chtarget)
      .field("Cameras", &FlightView::Cameras)
      .field("Offset", &FlightView::Offset)
      .field("chcameraflag", &FlightView::chcameraflag);
}

}  // namespace game
