// robodig: the game's program. Plays in a window, or runs headless for tests and tools;
// app/options.h lists the command line and app/session.h what a run does.
#include <cstdio>

#include "app/options.h"
#include "app/session.h"

int main(int argc, char** argv) {
  eng::app::Options options;
  auto outcome = eng::app::parseOptions(argc, argv, options);
  if (outcome.kind == eng::app::ParseOutcome::Kind::Exit) {
    std::fputs(outcome.message.c_str(), stdout);
    return outcome.exitCode;
  }
  if (outcome.kind == eng::app::ParseOutcome::Kind::Error) {
    std::fprintf(stderr, "robodig: %s\n", outcome.message.c_str());
    return outcome.exitCode;
  }
  return eng::app::run(options);
}
