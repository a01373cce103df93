// Points a camera's see-through fade at the player: every frame the OccluderFade on the same
// object follows the active player form (robot, excavator or jet; state/player_form.h), so
// walls between the camera and the player are drawn see-through whichever form is driven.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"
#include "engine/render/occluder_fade.h"

namespace game {

/// Names the player's active form as the target of the camera's OccluderFade.
class KeepPlayerInView : public eng::Behaviour {
 public:
  eng::Ref<eng::OccluderFade> fade;  ///< the camera's fade; the one on this object when not set

  void awake() override;
  void update() override;
  static void describe(eng::Describe<KeepPlayerInView>& d);
};

}  // namespace game
