// What a designer's live edit (--watch) must not take from the player: when the gameplay
// scene is rebuilt from changed files, the player's form and the main camera keep their place
// where the same objects exist again, and the level keeps its clock, its objective count and
// whether its mission panel was already closed.
#pragma once

#include "engine/core/json_tree.h"
#include "engine/core/world.h"

namespace game {

/// Reads what the rebuild keeps.
eng::Json keepLiveState(eng::World& world);
/// Gives it back to the rebuilt scene (after its first step, when the level has started).
void restoreLiveState(eng::World& world, const eng::Json& kept);

}  // namespace game
