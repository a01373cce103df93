// Checks every shipped file: the build list, every scene, every prefab and every animator
// controller, and that every texture a scene or prefab names exists. The program's --validate
// prints the list; tests/scenes fails on any entry.
#pragma once

#include <string>
#include <vector>

namespace eng {

/// Every error found in the assets folder (empty when all is well). Each names the file and
/// the place.
std::vector<std::string> validateAssets();

}  // namespace eng
