/*
 * Exchanges the active states of two linked objects in a single call, then switches itself off.
 */
#include "vehicles/conversion_handler.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace game {

ENG_REGISTER(ConversionHandler);

void ConversionHandler::describe(eng::Describe<ConversionHandler>& d) {
  d.field("robot", &ConversionHandler::robot)
      .field("car", &ConversionHandler::car)
      .method("ConvertToRobot", &ConversionHandler::ConvertToRobot);
}

void ConversionHandler::ConvertToRobot() {
  eng::log("Called");
  if (robot) robot->setActive(true);
  if (car) car->setActive(false);
  // Runs even if either link is empty, and comes last, after both models have been switched.
  gameObject().setActive(false);
}

}  // namespace game
