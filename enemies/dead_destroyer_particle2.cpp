/*
 * Runs a two-second wait as a sequence begun in start, and takes no action once it ends.
 */
#include "enemies/dead_destroyer_particle2.h"

namespace game {

ENG_REGISTER(DeadDestroyerParticle2);

void DeadDestroyerParticle2::start() { startSequence(wait2()); }

eng::Sequence DeadDestroyerParticle2::wait2() { co_await eng::wait(2); }

void DeadDestroyerParticle2::describe(eng::Describe<DeadDestroyerParticle2>& d) {
  d.field("obj", &DeadDestroyerParticle2::obj);
}

}  // namespace game
