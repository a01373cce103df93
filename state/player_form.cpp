#include "state/player_form.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace game {

eng::GameObject* activePlayerForm(eng::World& w) { return w.findWithTag("Player"); }

eng::Transform* activePlayerTransform(eng::World& w) {
  eng::GameObject* p = activePlayerForm(w);
  return p ? &p->transform() : nullptr;
}

}  // namespace game
