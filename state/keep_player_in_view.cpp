#include "state/keep_player_in_view.h"

#include "engine/core/game_object.h"
#include "state/player_form.h"

namespace game {

ENG_REGISTER(KeepPlayerInView);

void KeepPlayerInView::awake() {
  if (!fade) fade = gameObject().get<eng::OccluderFade>();
}

void KeepPlayerInView::update() {
  // Asked each frame: the form changes with every swap, and a hidden form is never the target.
  if (fade) fade->target = activePlayerTransform(world());
}

void KeepPlayerInView::describe(eng::Describe<KeepPlayerInView>& d) { d.field("fade", &KeepPlayerInView::fade); }

}  // namespace game
