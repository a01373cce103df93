// Process-wide objects (game state, saved progress, class-wide fields) register a reset here
// so that tests and `--fresh` can put them all back to their start values.
#pragma once

#include <functional>

namespace eng {

/// Registers `fn` to run on every `resetProcess()`.
void onProcessReset(std::function<void()> fn);
/// Runs every registered reset, in registration order.
void resetProcess();

}  // namespace eng
