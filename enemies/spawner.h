// Keeps a level topped up with copies of a template: while fewer live enemies than
// enemyCount are about, every timeSpawnMax frames a copy is dropped from 20 m above a random
// spot around the spawner, scaled up by a random whole factor. The marker that shows the
// spawner in a level file is hidden in play.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace game {

/// Drops copies of Objectman around itself, paced in frames.
class Spawner : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> Objectman;  ///< template to copy
  int timeSpawn = 0;                    ///< frames since the last spawn
  int timeSpawnMax = 0;                 ///< frames between spawns; 0 or less: 10
  int enemyCount = 0;                   ///< no spawning while this many live enemies exist
  int radiun = 0;                       ///< half-width of the square drop area, m (negative: 0)

  /// Live objects tagged "Enemy": a walker that has died still wears the tag while its
  /// body lies in the scene, and is not counted.
  int LiveEnemies() const;

  void start() override;
  void update() override;
  static void describe(eng::Describe<Spawner>& d);
};

}  // namespace game
