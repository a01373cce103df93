// The jet's own HUD lines beside the shared combat HUD (health bar, hit flashes, crosshair):
// the gun's and the missiles' rounds and reloads, and the lock-on state of the missile
// launcher, drawn in the overlay above the on-screen fire zones. The launcher draws its own
// lock-on markers and the enemies their health bars.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace game {

class PlayerControl;

/// Ammunition and lock-on lines of the jet.
class JetHud : public eng::Behaviour {
 public:
  eng::Ref<PlayerControl> jet;  ///< the player jet

  /// The three lines as drawn: gun, missiles, lock state.
  std::string gunLine() const;
  std::string missileLine() const;
  std::string lockLine() const;

  void onGUI() override;
  static void describe(eng::Describe<JetHud>& d);
};

}  // namespace game
