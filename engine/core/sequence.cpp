/*
 * Records in a sequence's promise what it waits for, reading the clock of the World stored there.
 */
#include "engine/core/sequence.h"

#include "engine/core/world.h"

namespace eng {

bool SequenceHandle::running() const { return world && world->sequenceRunning(id); }

namespace detail {

void TimeAwait::await_suspend(Sequence::Handle h) const {
  World* w = h.promise().world;
  const Time& t = w->time();
  // The deadline is absolute: waiting 2 seconds from time 5 stores 7.
  double now = unscaled ? w->unscaledTime_ : w->gameTime();
  h.promise().wait = {
      unscaled ? SequenceWait::Kind::UnscaledTime : SequenceWait::Kind::GameTime, now + seconds, t.frameCount, {}, 0};
}

void FrameAwait::await_suspend(Sequence::Handle h) const {
  h.promise().wait = {SequenceWait::Kind::Frame, 0, h.promise().world->time().frameCount, {}, 0};
}

}  // namespace detail
}  // namespace eng
