// The World's sequences (coroutines) and invokes: started, resumed once per frame at step 4,
// stopped with their owner. Split from world.cpp, which keeps objects and the frame.
#include <algorithm>

#include "engine/core/world.h"
#include "engine/core/world_internal.h"

namespace eng {

using detail::CurrentWorld;
using detail::kTimeEps;

// ---- sequences and invokes ------------------------------------------------------------------

SequenceHandle World::startSequence(Behaviour& owner, Sequence s) {
  // Release hands the coroutine frame to this function, so a refused start must destroy it here or
  // it would leak.
  auto h = s.release();
  if (!h) return {};
  if (container_ || owner.isDestroyed() || !owner.gameObject().activeInHierarchy()) {
    h.destroy();
    return {};
  }
  uint64_t id = nextSequence_++;
  h.promise().world = this;
  h.promise().id = id;
  // Listed before its first resume, so the body can already be found and stopped by id while it
  // runs.
  sequences_.push_back({id, owner.id(), h, false});
  CurrentWorld cw(this);
  // A depth above zero holds reaping back. A body that stops itself or its owner's sequences is
  // only marked done, and its frame is destroyed once it has returned.
  ++resumeDepth_;
  h.resume();
  --resumeDepth_;
  if (h.done()) stopSequence(id);
  reapSequences();
  return {id, this};
}

void World::stopSequences(const Behaviour& owner) {
  bool any = false;
  for (auto& s : sequences_)
    if (s.owner == owner.id() && !s.done) s.done = any = true;
  if (any) reapSequences();
}

// The pointer leads into sequences_, so it holds only until the next start or reap.
World::RunningSequence* World::findSequence(uint64_t id) {
  // Ids rise with every start and reaping keeps the order, so the list stays sorted.
  auto it = std::lower_bound(sequences_.begin(), sequences_.end(), id,
                             [](const RunningSequence& s, uint64_t v) { return s.id < v; });
  return it != sequences_.end() && it->id == id ? &*it : nullptr;
}

void World::stopSequence(uint64_t id) {
  if (RunningSequence* s = findSequence(id)) s->done = true;
  reapSequences();
}

bool World::sequenceRunning(uint64_t id) const {
  RunningSequence* s = const_cast<World*>(this)->findSequence(id);
  return s && !s->done;
}

size_t World::runningSequenceCount() const {
  size_t n = 0;
  for (auto& s : sequences_) n += !s.done;
  return n;
}

// Does nothing while a body runs, because destroying a frame still on the call stack would be
// undefined. Removal keeps the order that the binary search of findSequence needs.
void World::reapSequences() {
  if (resumeDepth_ > 0) return;
  auto it = std::remove_if(sequences_.begin(), sequences_.end(), [](RunningSequence& s) {
    if (!s.done) return false;
    if (s.handle) s.handle.destroy();
    return true;
  });
  sequences_.erase(it, sequences_.end());
}

void World::resume(RunningSequence& s) {
  // Handle and id are copied because the body may start sequences, which can move the vector and
  // leave s dangling.
  auto h = s.handle;
  uint64_t id = s.id;
  h.promise().wait = {};
  ++resumeDepth_;
  h.resume();
  --resumeDepth_;
  if (!h.done()) return;
  if (RunningSequence* e = findSequence(id)) e->done = true;
  // Sequences awaiting this one go on in this frame, wherever they stand in the list.
  for (size_t i = 0; i < sequences_.size(); ++i) {
    RunningSequence& w = sequences_[i];
    if (w.done || w.handle.promise().wait.kind != SequenceWait::Kind::Sequence ||
        w.handle.promise().wait.sequence != id)
      continue;
    if (!Object::alive(w.owner)) {
      w.done = true;
      continue;
    }
    resume(w);
  }
}

void World::runSequences() {
  // The count is fixed up front: sequences started during the pass have already run to their first
  // wait and are not polled before the next frame.
  size_t n = sequences_.size();
  for (size_t i = 0; i < n; ++i) {
    RunningSequence& s = sequences_[i];
    if (s.done) continue;
    if (!Object::alive(s.owner)) {
      s.done = true;
      continue;
    }
    const SequenceWait& w = s.handle.promise().wait;
    bool ready = false;
    switch (w.kind) {
      case SequenceWait::Kind::None:
        ready = true;
        break;
      case SequenceWait::Kind::Frame:
        ready = time_.frameCount > w.frame;
        break;
      // Needs a later frame as well as the time, so a zero wait still takes one frame. With until
      // at 2.0, a clock of 1.9999995 counts as reached.
      case SequenceWait::Kind::GameTime:
        ready = time_.frameCount > w.frame && gameTime_ + kTimeEps >= w.until;
        break;
      case SequenceWait::Kind::UnscaledTime:
        ready = time_.frameCount > w.frame && unscaledTime_ + kTimeEps >= w.until;
        break;
      case SequenceWait::Kind::Until:
        ready = w.pred && w.pred();
        break;
      // Also catches a target that was stopped rather than finished, as only a finish wakes its
      // waiters in resume.
      case SequenceWait::Kind::Sequence:
        ready = !sequenceRunning(w.sequence);
        break;
    }
    if (ready) resume(sequences_[i]);
  }
  reapSequences();
}

void World::addInvoke(Behaviour& owner, std::function<void()> fn, float delay, float every, bool repeating,
                      std::string name) {
  if (container_) return;
  invokes_.push_back(
      {owner.id(), std::move(name), std::move(fn), gameTime_ + std::max(0.f, delay), double(every), repeating, false});
}

// Only marks entries, as the call may come from inside runInvokes; a null name matches all of the
// owner's invokes.
void World::cancelInvokes(const Behaviour& owner, const std::string* name) {
  for (auto& i : invokes_)
    if (i.owner == owner.id() && (!name || i.name == *name)) i.cancelled = true;
}

bool World::isInvoking(const Behaviour& owner, const std::string* name) const {
  for (auto& i : invokes_)
    if (!i.cancelled && i.owner == owner.id() && (!name || i.name == *name)) return true;
  return false;
}

void World::runInvokes() {
  size_t n = invokes_.size();
  // A repeating entry catches up on missed turns: due 1.0, every 0.25 and a clock of 1.6 give
  // three calls and a next due of 1.75. After 100 calls the rest waits for the next frame.
  for (size_t i = 0; i < n; ++i) {
    // Copy out: a call may add invokes and move the vector.
    for (int catchUp = 0; catchUp < 100; ++catchUp) {
      PendingInvoke& inv = invokes_[i];
      if (inv.cancelled || inv.due > gameTime_ + kTimeEps) break;
      if (!Object::alive(inv.owner)) {
        inv.cancelled = true;
        break;
      }
      auto fn = inv.fn;
      // Settled before the call, so fn sees its own entry as already moved on or cancelled.
      // Stepping from due, not from the clock, avoids drift; a repeat with no positive interval
      // runs once.
      if (inv.repeating && inv.every > 0)
        inv.due += inv.every;
      else
        inv.cancelled = true;
      fn();
      // Looked up again by index, because fn may have moved the vector or cancelled this entry.
      if (invokes_[i].cancelled || !invokes_[i].repeating) break;
    }
  }
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const PendingInvoke& p) { return p.cancelled; }),
                 invokes_.end());
}

}  // namespace eng
