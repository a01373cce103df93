/*
 * Runs an effect that plays, stops and bursts, keeping its particles in a ParticleBuffer. Once
 * enabled it is stepped by its World's ParticleSimulator, through simulate when the World is drawn
 * and through keepTime otherwise. Both advance the same play clock, so a non-looping effect ends
 * after its duration either way. Stopping ends emission only; living particles keep ageing in
 * simulate.
 */
#include "engine/render/particle_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/particle_simulator.h"

namespace eng {

void ParticleSystem::awake() {
  // The flag limits the automatic start to the first awake, so a later one cannot restart a
  // stopped effect.
  if (!awoken_ && playOnAwake) play();
  awoken_ = true;
}

void ParticleSystem::onEnable() {
  if (!world().isContainer()) ParticleSimulator::of(world()).add(this);
}

void ParticleSystem::play() {
  playing_ = true;
  playTime_ = 0;
}

void ParticleSystem::stop() { playing_ = false; }

void ParticleSystem::emit(int n) { pendingBurst_ += std::max(0, n); }

void ParticleSystem::spawn(Random& random, SpawnPose& pose) {
  if (int(particles_.size()) >= maxParticles) return;
  if (!pose.ready) {
    // The object does not move while the effect steps: its pose is read once per step.
    const Transform& t = transform();
    pose = {true, t.position(), t.forward(), t.localToWorldMatrix()};
  }
  Particle p;
  p.position = shape.kind == EmissionShapeKind::Point ? pose.position : Vec3(pose.toWorld * Vec4(shape.sample(random), 1));
  Vec3 dir = pose.forward + random.insideUnitSphere() * clamp01(spread) * 2.f;
  // The random offset can be up to 2 long at full spread and so cancel forward; normalising a
  // near-zero vector would give a useless direction.
  if (glm::length(dir) < 1e-4f) dir = pose.forward;
  p.velocity = glm::normalize(dir) * speed;
  p.lifetime = std::max(lifetime, 1e-3f);
  p.size = size;
  p.color = color;
  particles_.push(p);
}

void ParticleSystem::simulate(float dt, Random& random) {
  particles_.advance(dt, true, gravity);
  SpawnPose pose;
  // Comes before the playing test, so bursts also work on a stopped effect.
  for (; pendingBurst_ > 0; --pendingBurst_) spawn(random, pose);
  if (!playing_) return;
  playTime_ += dt;
  if (emission) {
    carry_ += std::max(rate, 0.f) * dt;
    for (; carry_ >= 1; carry_ -= 1) spawn(random, pose);
  }
  // Tested after emission, so the step that reaches the duration still emits: with duration 1 and
  // steps of 0.25, the fourth emits, then playing ends.
  if (!loop && playTime_ >= duration) playing_ = false;
}

void ParticleSystem::keepTime(float dt) {
  // Dropped each step, or bursts would pile up and all go off at the first drawn step.
  pendingBurst_ = 0;
  if (!playing_) return;
  playTime_ += dt;
  if (!loop && playTime_ >= duration) playing_ = false;
}

void ParticleSystem::describe(Describe<ParticleSystem>& d) {
  d.field("emission", &ParticleSystem::emission)
      .field("rate", &ParticleSystem::rate)
      .field("lifetime", &ParticleSystem::lifetime)
      .field("speed", &ParticleSystem::speed)
      .field("spread", &ParticleSystem::spread)
      .field("size", &ParticleSystem::size)
      .field("color", &ParticleSystem::color)
      .field("gravity", &ParticleSystem::gravity)
      .field("maxParticles", &ParticleSystem::maxParticles)
      .field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("loop", &ParticleSystem::loop)
      .field("duration", &ParticleSystem::duration)
      .field("shape", &ParticleSystem::shape)
      .field("stretch", &ParticleSystem::stretch)
      .property<bool>(
          "enabled", [](const ParticleSystem& p) { return p.enabled(); },
          [](ParticleSystem& p, const bool& on) { p.setEnabled(on); })
      .method("Play", &ParticleSystem::play)
      .method("Stop", &ParticleSystem::stop)
      .method("Emit", &ParticleSystem::emit);
}

ENG_REGISTER(ParticleSystem);

}  // namespace eng
