/*
 * Enabling and disabling both go through showAll(), which gives the whole list one state; an
 * object's own earlier visibility is not remembered.
 */
#include "vehicles/show_while_active.h"

#include "engine/core/game_object.h"
#include "engine/kit/ref_helpers.h"

namespace game {

ENG_REGISTER(ShowWhileActive);

void ShowWhileActive::onEnable() { showAll(true); }
void ShowWhileActive::onDisable() { showAll(false); }

void ShowWhileActive::showAll(bool on) {
  for (auto& o : Objects) eng::setActive(o, on);
}

void ShowWhileActive::describe(eng::Describe<ShowWhileActive>& d) { d.field("Objects", &ShowWhileActive::Objects); }

}  // namespace game
