// The named quality levels of the game and the current one, read by the diagnostics overlay
// and set from the settings. The platform reads the level to pick shadow and effect detail.
#pragma once

#include <string>
#include <vector>

namespace eng {

/// Static quality levels; eng::resetProcess() restores the default list and level.
class QualitySettings {
 public:
  /// Level names from lowest to highest ("Very Low" ... "Ultra" by default).
  static const std::vector<std::string>& names();
  /// Replaces the list (settings); the current level is clamped into it.
  static void setNames(std::vector<std::string> names);
  /// Index into names(); "High" (3) by default.
  static int qualityLevel();
  /// Sets the level; a value outside the list is clamped and logged as an error.
  static void setQualityLevel(int level, bool applyExpensiveChanges = true);
  static const std::string& currentLevelName();
  /// Every request ("setQualityLevel 2").
  static const std::vector<std::string>& calls();
};

}  // namespace eng
