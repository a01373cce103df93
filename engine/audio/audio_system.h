// Advances every AudioSource of one World once per frame (in onUpdate) by the unscaled frame
// time, unless the global audio pause holds them, and removes the temporary objects of
// Audio::playClipAtPoint when their sound ends. Created on demand by the first source.
#pragma once

#include <vector>

#include "engine/core/world.h"

namespace eng {

class AudioSource;

/// World module of the sound sources.
class AudioSystem : public WorldModule {
 public:
  explicit AudioSystem(World& world) : world_(world) {}
  static AudioSystem& of(World& w) { return w.module<AudioSystem>(); }

  void add(AudioSource& s);
  void onUpdate() override;
  size_t size() const { return sources_.size(); }

 private:
  World& world_;
  std::vector<Ref<AudioSource>> sources_;
};

}  // namespace eng
