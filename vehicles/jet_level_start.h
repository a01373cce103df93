// Starts a flying level: the level manager has placed and shown the ground forms (levels 2
// and up start in the excavator), so this hides them with their camera and controls, puts
// the jet at the level's spawn point with its chase camera ("Jet") behind it, and shows the
// jet's own controls. It sits in the flying level's object group and runs once, when the
// level's group becomes active at level start.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace game {

/// Level start of a flying level.
class JetLevelStart : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> jet;                            ///< the player jet (named "Player")
  eng::Ref<eng::GameObject> jetCamera;                      ///< the chase camera, tagged "Jet"
  float cameraDistance = 22;                                ///< metres behind the jet at the start
  float cameraHeight = 6;                                   ///< metres above the jet at the start
  std::vector<eng::Ref<eng::GameObject>> hideObjects;       ///< scene pieces of the ground levels to hide
  std::vector<eng::Ref<eng::GameObject>> showObjects;       ///< the jet's controls and HUD to show
  std::vector<eng::Ref<eng::Behaviour>> disableBehaviours;  ///< ground forms' HUD parts with no use in the air

  void awake() override;
  void start() override;
  static void describe(eng::Describe<JetLevelStart>& d);
};

}  // namespace game
