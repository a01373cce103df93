// Advances every particle effect of a World once per frame, after the updates (so a burst
// requested in update shows in the same frame). Effects add themselves when enabled; the
// module has its own random stream so particles never shift the game's random numbers.
// Particles are only made and moved in a World that a view has drawn: a headless run (tests,
// replays, tools) keeps each effect's clock (a one-shot effect still ends after its duration)
// but no particles, which nothing but the view ever reads.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace eng {

class ParticleSystem;
class ParticleEmitter;

/// The World's particle stepper.
class ParticleSimulator : public WorldModule {
 public:
  explicit ParticleSimulator(World& world) : world_(world), random_(777) {}
  static ParticleSimulator& of(World& world) { return world.module<ParticleSimulator>(); }

  void add(ParticleSystem* s);
  void add(ParticleEmitter* e);
  void onUpdate() override;
  /// A view draws this World: from the next frame on, effects make and move their particles.
  void markDrawn() { drawn_ = true; }

 private:
  template <class T>
  void step(std::vector<Ref<T>>& effects, float dt);
  World& world_;
  Random random_;
  bool drawn_ = false;
  std::vector<Ref<ParticleSystem>> systems_;
  std::vector<Ref<ParticleEmitter>> emitters_;
};

}  // namespace eng
