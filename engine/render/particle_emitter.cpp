/*
 * Turns an emission rate and requested bursts into particles held in a ParticleBuffer. Enabling
 * hands the component to its World's ParticleSimulator, whose update then drives simulate. Each
 * step ages and moves the living, spawns the pending bursts, then adds the continuous share.
 * emitNow only raises a counter, so its particles appear at the next simulate.
 */
#include "engine/render/particle_emitter.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/particle_simulator.h"

namespace eng {

void ParticleEmitter::onEnable() {
  if (!world().isContainer()) ParticleSimulator::of(world()).add(this);
}

void ParticleEmitter::emitNow(int count) { pendingBurst_ += std::max(0, count); }

void ParticleEmitter::spawn(Random& random, SpawnPose& pose) {
  // At the cap a spawn is dropped, not postponed: the loops in simulate still count it as done.
  if (int(particles_.size()) >= maxParticles) return;
  if (!pose.ready) {
    // The object does not move while the emitter steps: its pose is read once per step.
    const Transform& t = transform();
    pose = {true, t.position(), t.transformDirection(localVelocity), t.localToWorldMatrix()};
  }
  Particle p;
  p.position = shape.kind == EmissionShapeKind::Point ? pose.position : Vec3(pose.toWorld * Vec4(shape.sample(random), 1));
  Vec3 rnd{random.range(-rndVelocity.x, rndVelocity.x), random.range(-rndVelocity.y, rndVelocity.y),
           random.range(-rndVelocity.z, rndVelocity.z)};
  p.velocity = worldVelocity + pose.localVelocity + rnd;
  // The inner max keeps the range ordered: minEnergy 3 with maxEnergy 2 draws from 3 to 3. The
  // outer one keeps the lifetime above zero.
  p.lifetime = std::max(random.range(minEnergy, std::max(minEnergy, maxEnergy)), 1e-3f);
  p.size = random.range(minSize, std::max(minSize, maxSize));
  p.color = color;
  particles_.push(p);
}

void ParticleEmitter::simulate(float dt, Random& random) {
  // Runs before any spawn, so newborns stay at their birth position with age 0 until the next
  // step.
  particles_.advance(dt, false, 0);
  SpawnPose pose;
  for (; pendingBurst_ > 0; --pendingBurst_) spawn(random, pose);
  if (!emit) return;
  // Fractions carry over between steps: 10 per second over 0.25 s adds 2.5, so two spawn and 0.5
  // waits.
  carry_ += random.range(std::max(minEmission, 0.f), std::max(minEmission, maxEmission)) * dt;
  for (; carry_ >= 1; carry_ -= 1) spawn(random, pose);
}

void ParticleEmitter::describe(Describe<ParticleEmitter>& d) {
  d.field("emit", &ParticleEmitter::emit)
      .field("minEmission", &ParticleEmitter::minEmission)
      .field("maxEmission", &ParticleEmitter::maxEmission)
      .field("minSize", &ParticleEmitter::minSize)
      .field("maxSize", &ParticleEmitter::maxSize)
      .field("minEnergy", &ParticleEmitter::minEnergy)
      .field("maxEnergy", &ParticleEmitter::maxEnergy)
      .field("worldVelocity", &ParticleEmitter::worldVelocity)
      .field("localVelocity", &ParticleEmitter::localVelocity)
      .field("rndVelocity", &ParticleEmitter::rndVelocity)
      .field("color", &ParticleEmitter::color)
      .field("maxParticles", &ParticleEmitter::maxParticles)
      .field("shape", &ParticleEmitter::shape)
      .property<bool>(
          "enabled", [](const ParticleEmitter& p) { return p.enabled(); },
          [](ParticleEmitter& p, const bool& on) { p.setEnabled(on); })
      .method("Emit", &ParticleEmitter::emitNow)
      .method("ClearParticles", &ParticleEmitter::clearParticles);
}

ENG_REGISTER(ParticleEmitter);

}  // namespace eng
