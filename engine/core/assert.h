// ENG_ASSERT: a check for programmer mistakes (a broken promise between two pieces of code),
// never for what a file, a save or the player can cause — those are Result and Status.
// It holds in every build: a failed check prints the place, the condition and the message on
// standard error and stops the program, rather than running on into undefined behaviour.
#pragma once

namespace eng::detail {
[[noreturn]] void assertFailed(const char* condition, const char* message, const char* file, int line);
}  // namespace eng::detail

/// ENG_ASSERT(index < size(), "Transform::child: index out of range");
#define ENG_ASSERT(condition, message) \
  ((condition) ? void(0) : ::eng::detail::assertFailed(#condition, message, __FILE__, __LINE__))
