/*
 * Steps ads, notifications and the game service in a fixed order, and adds the pump to the running
 * World unless it is a container.
 */
#include "engine/services/service_pump.h"

#include "engine/services/ads.h"
#include "engine/services/game_service.h"
#include "engine/services/notifications.h"

namespace eng {

void ServicePump::update(float dt) {
  Ads::update(dt);
  Notifications::update(dt);
  GameService::update();
}

void ServicePump::attachToCurrentWorld() {
  if (World* w = World::current(); w && !w->isContainer()) w->module<ServicePump>();
}

}  // namespace eng
