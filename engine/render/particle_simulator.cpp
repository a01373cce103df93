#include "engine/render/particle_simulator.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/particle_system.h"

namespace eng {

void ParticleSimulator::add(ParticleSystem* s) {
  if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
}

void ParticleSimulator::add(ParticleEmitter* e) {
  if (std::find(emitters_.begin(), emitters_.end(), e) == emitters_.end()) emitters_.push_back(e);
}

void ParticleSimulator::onUpdate() {
  float dt = world_.time().deltaTime;
  // Stale handles (destroyed effects) drop out here; disabled or inactive ones wait.
  std::erase_if(systems_, [](const Ref<ParticleSystem>& r) { return !r; });
  std::erase_if(emitters_, [](const Ref<ParticleEmitter>& r) { return !r; });
  for (auto& r : systems_)
    if (r->isActiveAndEnabled()) r->simulate(dt, random_);
  for (auto& r : emitters_)
    if (r->isActiveAndEnabled()) r->simulate(dt, random_);
}

}  // namespace eng
