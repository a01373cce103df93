/*
 * Passes each question to the World's PlayerFormTracker and turns the object found into its
 * transform. A missing player comes back as null, so callers must test the pointer before using
 * it.
 */
#include "state/player_form.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "state/player_form_tracker.h"

namespace game {

eng::GameObject* activePlayerForm(eng::World& w) { return w.module<PlayerFormTracker>().activeForm(); }

eng::Transform* activePlayerTransform(eng::World& w) {
  eng::GameObject* p = activePlayerForm(w);
  return p ? &p->transform() : nullptr;
}

eng::GameObject* namedPlayerObject(eng::World& w) { return w.module<PlayerFormTracker>().namedPlayer(); }

eng::Transform* namedPlayerTransform(eng::World& w) {
  eng::GameObject* p = namedPlayerObject(w);
  return p ? &p->transform() : nullptr;
}

}  // namespace game
