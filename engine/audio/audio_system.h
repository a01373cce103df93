// Advances every AudioSource of one World once per frame (in onUpdate) by the unscaled frame
// time, unless the global audio pause holds them, and removes the temporary objects of
// Audio::playClipAtPoint when their sound ends. Created on demand by the first source. It
// also knows where the listener stands: the object tagged "MainCamera", read once a frame.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"

namespace eng {

class AudioSource;

/// World module of the sound sources.
class AudioSystem : public WorldModule {
 public:
  explicit AudioSystem(World& world) : world_(world) {}
  static AudioSystem& of(World& w) { return w.module<AudioSystem>(); }

  /// Where positional sounds are heard from.
  struct Listener {
    bool found = false;  ///< false: no main camera, positional sounds play flat
    Vec3 position{0};    ///< metres, world space
    Vec3 right{1, 0, 0}; ///< the listener's right-hand direction
  };
  /// The listener of this frame (the active object tagged "MainCamera").
  const Listener& listener();

  void add(AudioSource& s);
  void onUpdate() override;
  size_t size() const { return sources_.size(); }

 private:
  World& world_;
  std::vector<Ref<AudioSource>> sources_;
  Listener listener_;
  int listenerFrame_ = -1;
};

}  // namespace eng
