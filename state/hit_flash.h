// Hit feedback of the ground forms: when the player's health has dropped by at least `step`
// since the last flash (a bullet, a blast, a gunman's volley), it lights the HUD's hit
// splashes through HittedGUI.HittedBullet, the same flash the jet shows. Sits in the
// CombatHud beside the HittedGUI.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"
#include "state/hitted_gui.h"

namespace game {

/// Flashes the hit overlays when the shared health drops.
class HitFlash : public eng::Behaviour {
 public:
  eng::Ref<HittedGUI> gui;  ///< the overlays to flash
  float step = 0.01f;       ///< health fraction lost that earns a flash, > 0

  void start() override;
  void update() override;
  static void describe(eng::Describe<HitFlash>& d);

 private:
  float last_ = 1;
  bool primed_ = false;
};

}  // namespace game
