// Advances every particle effect of a World once per frame, after the updates (so a burst
// requested in update shows in the same frame). Effects add themselves when enabled; the
// module has its own random stream so particles never shift the game's random numbers.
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

 private:
  template <class T>
  void step(std::vector<Ref<T>>& effects, float dt);
  World& world_;
  Random random_;
  std::vector<Ref<ParticleSystem>> systems_;
  std::vector<Ref<ParticleEmitter>> emitters_;
};

}  // namespace eng
