// One run of the program after the command line is parsed: sets up the process (assets,
// saves, preferences, platform), loads the start scene, and steps the World headless or in
// a window, with replays, recording, tracing, inspection and screenshots. main() calls run().
#pragma once

#include "app/options.h"

namespace eng::app {

/// Exit codes: 0 success, 1 no display or a failure while running, 2 bad input.
int run(const Options& options);

}  // namespace eng::app
