// The count of enemies a mission would wait to see leave; a level may carry it as data, and
// it does nothing itself.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace game {

/// Mission data: an enemy count.
class LeaveEnemy : public eng::Behaviour {
 public:
  int enemyCount = 0;  ///< enemies counted

  static void describe(eng::Describe<LeaveEnemy>& d);

 private:
  float lastTime = 0;
  float timeInterval = 1;
  bool missionClearFlag = false;
};

}  // namespace game
