// A Component that can run sequences (coroutines) and invokes. Game components derive from
// it. Sequences and invokes end when the object is deactivated or destroyed; a disabled
// Behaviour keeps its sequences running.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/sequence.h"

namespace eng {

/// Base of the game's behaviour components.
class Behaviour : public Component {
 public:
  /// Starts a sequence: it runs at once up to its first wait. The returned handle can be
  /// awaited by another sequence.
  SequenceHandle startSequence(Sequence s);
  /// Ends every sequence of this Behaviour.
  void stopAllSequences();
  /// Ends one sequence.
  void stopSequence(const SequenceHandle& h);

  /// Calls `fn` after `delay` seconds of game time (delay 0: in this frame's invoke pass).
  void invoke(std::function<void()> fn, float delay, std::string name = {});
  /// Calls `fn` after `first` seconds and then every `every` seconds of game time.
  void invokeRepeating(std::function<void()> fn, float first, float every, std::string name = {});
  /// Cancels every pending invoke of this Behaviour.
  void cancelInvokes();
  /// Cancels the pending invokes with this name.
  void cancelInvoke(const std::string& name);
  /// True while an invoke with this name (any, when empty) is pending.
  bool isInvoking(const std::string& name = {}) const;
};

}  // namespace eng
