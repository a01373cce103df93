/*
 * Forwards sequences and invokes to the World of the owning game object and stores nothing itself,
 * so a Behaviour must be attached before any of these calls.
 */
#include "engine/core/behaviour.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace eng {

SequenceHandle Behaviour::startSequence(Sequence s) { return world().startSequence(*this, std::move(s)); }
void Behaviour::stopAllSequences() { world().stopSequences(*this); }
void Behaviour::stopSequence(const SequenceHandle& h) { world().stopSequence(h.id); }

void Behaviour::invoke(std::function<void()> fn, float delay, std::string name) {
  // The interval 0 and the false flag make this a one-time call.
  world().addInvoke(*this, std::move(fn), delay, 0, false, std::move(name));
}

void Behaviour::invokeRepeating(std::function<void()> fn, float first, float every, std::string name) {
  world().addInvoke(*this, std::move(fn), first, every, true, std::move(name));
}

void Behaviour::cancelInvokes() { world().cancelInvokes(*this); }
void Behaviour::cancelInvoke(const std::string& name) { world().cancelInvokes(*this, &name); }
bool Behaviour::isInvoking(const std::string& name) const {
  // An empty name becomes a null pointer, which asks about any invoke.
  return world().isInvoking(*this, name.empty() ? nullptr : &name);
}

}  // namespace eng
