/*
 * Keeps the list of quality level names and an index into it in one State. setNames and
 * setQualityLevel both pass the index through clampLevel, and an empty list is refused, so
 * currentLevelName can index without a check.
 */
#include "engine/services/quality_settings.h"

#include "engine/core/log.h"
#include "engine/core/process.h"
#include "engine/services/call_log.h"

namespace eng {
namespace {

struct State {
  std::vector<std::string> names{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
  int level = 3;
  CallLog calls;
};

State& state() { return processObject<State>(); }

// With six names, -1 gives 0 and 9 gives 5. With none, level 0 would give -1, hence the refusal in
// setNames.
int clampLevel(int level) {
  int n = int(state().names.size());
  return level < 0 ? 0 : (level >= n ? n - 1 : level);
}

}  // namespace

const std::vector<std::string>& QualitySettings::names() { return state().names; }

void QualitySettings::setNames(std::vector<std::string> names) {
  if (names.empty()) {
    logError("QualitySettings: an empty list of quality levels was ignored");
    return;
  }
  state().names = std::move(names);
  state().level = clampLevel(state().level);
}

int QualitySettings::qualityLevel() { return state().level; }

void QualitySettings::setQualityLevel(int level, bool applyExpensiveChanges) {
  // Records the level as asked for, before clamping.
  state().calls.add("setQualityLevel " + std::to_string(level) + (applyExpensiveChanges ? "" : " cheap"));
  int c = clampLevel(level);
  if (c != level)
    logError("QualitySettings: level " + std::to_string(level) + " is outside 0.." +
             std::to_string(state().names.size() - 1) + "; using " + std::to_string(c));
  state().level = c;
}

const std::string& QualitySettings::currentLevelName() { return state().names[size_t(state().level)]; }

const std::vector<std::string>& QualitySettings::calls() { return state().calls.all(); }

}  // namespace eng
