/*
 * Registers the component and describes enemyCount as its one data field.
 */
#include "enemies/leave_enemy.h"

namespace game {

ENG_REGISTER(LeaveEnemy);

void LeaveEnemy::describe(eng::Describe<LeaveEnemy>& d) { d.field("enemyCount", &LeaveEnemy::enemyCount); }

}  // namespace game
