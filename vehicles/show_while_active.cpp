#include "vehicles/show_while_active.h"

#include "engine/core/game_object.h"

namespace game {

ENG_REGISTER(ShowWhileActive);

void ShowWhileActive::onEnable() { showAll(true); }
void ShowWhileActive::onDisable() { showAll(false); }

void ShowWhileActive::showAll(bool on) {
  for (auto& o : Objects)
    if (o) o->setActive(on);
}

void ShowWhileActive::describe(eng::Describe<ShowWhileActive>& d) { d.field("Objects", &ShowWhileActive::Objects); }

}  // namespace game
