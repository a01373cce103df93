#include "engine/core/process.h"

#include <vector>

namespace eng {
namespace {
std::vector<std::function<void()>>& resets() {
  static std::vector<std::function<void()>> r;
  return r;
}
}  // namespace

void onProcessReset(std::function<void()> fn) { resets().push_back(std::move(fn)); }

void resetProcess() {
  auto copy = resets();
  for (auto& fn : copy) fn();
}

}  // namespace eng
