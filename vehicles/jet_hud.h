// The jet's own HUD lines beside the shared combat HUD (health bar, hit flashes, crosshair):
// the gun's and the missiles' rounds and reloads, and the lock-on state of the missile
// launcher, drawn in the overlay above the on-screen fire zones. The launcher draws its own
// lock-on markers and the enemies their health bars. Once the jet is gone or the level is
// decided, the touch controls beside it are switched off, so they neither draw over the
// result panel nor take its touches.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace game {

class PlayerControl;
class LevelManager;

/// Ammunition and lock-on lines of the jet.
class JetHud : public eng::Behaviour {
 public:
  eng::Ref<PlayerControl> jet;  ///< the player jet

  /// The three lines as drawn: gun, missiles, lock state.
  std::string gunLine() const;
  std::string missileLine() const;
  std::string lockLine() const;

  void start() override;
  void update() override;
  void onGUI() override;
  static void describe(eng::Describe<JetHud>& d);

 private:
  eng::Ref<LevelManager> levels;
};

}  // namespace game
