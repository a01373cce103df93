// The route check of --validate: every patrol route in the shipped scenes and prefabs has
// points, and every entry of its point list names a patrol point of the same file. Each
// error names the file and the JSON place of the bad value.
#pragma once

#include <string>
#include <vector>

namespace game {

/// Every route error in the assets folder (empty when all is well).
std::vector<std::string> checkPatrolRoutes();

/// The route errors of one scene or prefab file's text; `file` names it in the messages.
std::vector<std::string> checkPatrolRoutesIn(const std::string& text, const std::string& file);

}  // namespace game
