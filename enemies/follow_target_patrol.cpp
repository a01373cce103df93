/*
 * Keeps its object on the player's position and turns it a little each frame; without a player it
 * stays where it is.
 */
#include "enemies/follow_target_patrol.h"

#include "engine/core/world.h"

namespace game {

ENG_REGISTER(FollowTargetPatrol);

void FollowTargetPatrol::start() {
  // The search by name runs here, not again in update, and only when no player was set.
  if (!player)
    if (eng::GameObject* p = world().find("Player")) player = &p->transform();
}

void FollowTargetPatrol::update() {
  eng::Transform* p = player.get();
  if (!p) return;
  transform().setPosition(p->position());
  transform().rotate(eng::Vec3(0, 1, 0), rotateSpeed * world().time().deltaTime, eng::Space::Self);
}

void FollowTargetPatrol::describe(eng::Describe<FollowTargetPatrol>& d) {
  d.field("player", &FollowTargetPatrol::player).field("rotateSpeed", &FollowTargetPatrol::rotateSpeed);
}

}  // namespace game
