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
  step(systems_, dt);
  step(emitters_, dt);
}

template <class T>
void ParticleSimulator::step(std::vector<Ref<T>>& effects, float dt) {
  // One pass: each handle is read once, the stale ones are dropped keeping the order.
  size_t kept = 0;
  for (Ref<T>& r : effects) {
    T* e = r.get();
    if (!e) continue;
    if (e->isActiveAndEnabled()) {
      if (drawn_)
        e->simulate(dt, random_);
      else
        e->keepTime(dt);
    }
    effects[kept++] = r;
  }
  effects.resize(kept);
}

}  // namespace eng
