/*
 * Ends the process after a failed check, flushing the message first because abort need not flush
 * streams.
 */
#include "engine/core/assert.h"

#include <cstdio>
#include <cstdlib>

namespace eng::detail {

void assertFailed(const char* condition, const char* message, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: ENG_ASSERT(%s) failed: %s\n", file, line, condition, message);
  std::fflush(stderr);
  std::abort();
}

}  // namespace eng::detail
