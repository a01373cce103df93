// Process-wide objects (game state, saved progress, class-wide fields) register a reset here
// so that tests and `--fresh` can put them all back to their start values.
#pragma once

#include <functional>

namespace eng {

/// Registers `fn` to run on every `resetProcess()`.
void onProcessReset(std::function<void()> fn);
/// Runs every registered reset, in registration order.
void resetProcess();

/// The process-wide instance of T, created on first use and put back to a fresh T by every
/// resetProcess(). A service keeps its state in a private struct and reaches it through this.
template <class T>
T& processState() {
  static T* s = [] {
    auto* st = new T();
    onProcessReset([st] { *st = T{}; });
    return st;
  }();
  return *s;
}

}  // namespace eng
