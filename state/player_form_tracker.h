// What a World knows of the player's forms, for activePlayerForm and namedPlayerObject: the
// objects it has seen tagged "Player" (the robot, the excavator, the jet), so that in the
// half second of a swap when the newly shown form is not tagged yet the form in play is still
// found; and the last object named "Player", so that a per-frame question does not walk the
// scene. Made on first use by `world.module<PlayerFormTracker>()`.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace game {

/// The player's forms as one World has seen them.
class PlayerFormTracker : public eng::WorldModule {
 public:
  explicit PlayerFormTracker(eng::World& w) : world_(&w) {}

  /// The one active object tagged "Player"; while none is (the swap's last half second, when
  /// the form just shown is still "Untagged"), an active object that carried the tag before.
  eng::GameObject* activeForm();
  /// The active object named "Player", looked up again only when the last one found stopped
  /// being it, and then at most once a frame.
  eng::GameObject* namedPlayer();

 private:
  void remember(eng::GameObject& form);
  void scanForForms();

  eng::World* world_;
  std::vector<eng::Ref<eng::GameObject>> forms_;  // every object seen tagged "Player"
  int scannedFrame_ = -1;                         // frame of the last walk over the scene for forms
  eng::Ref<eng::GameObject> named_;
  int namedMissFrame_ = -1;  // frame of the last search for "Player" that found nothing
};

}  // namespace game
