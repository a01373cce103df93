// The older style of particle effect that some prefabs still use: emits a random number of
// particles per second between minEmission and maxEmission while `emit` is true, and bursts
// through emit(n). Advanced by the ParticleSimulator module; drawn like ParticleSystem.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/render/emission_shape.h"
#include "engine/render/particle.h"
#include "engine/render/particle_buffer.h"

namespace eng {

/// A legacy CPU particle emitter.
class ParticleEmitter : public Component {
 public:
  bool emit = true;              ///< emits continuously while true
  float minEmission = 10;        ///< particles per second, lower bound, >= 0
  float maxEmission = 10;        ///< particles per second, upper bound, >= minEmission
  float minSize = 0.1f;          ///< metres
  float maxSize = 0.1f;          ///< metres
  float minEnergy = 3;           ///< lifetime, seconds
  float maxEnergy = 3;           ///< lifetime, seconds
  Vec3 worldVelocity{0};         ///< start velocity in world space, metres per second
  Vec3 localVelocity{0};         ///< start velocity in the object's space, metres per second
  Vec3 rndVelocity{0};           ///< random extra velocity per axis, +- metres per second
  Color color = Color::white();  ///< colour of the particles
  int maxParticles = 500;        ///< alive particles are capped here
  EmissionShape shape;           ///< where particles are born (the object's origin by default)

  /// Emits `count` particles now.
  void emitNow(int count);
  int particleCount() const { return int(particles_.size()); }
  const ParticleBuffer& particles() const { return particles_; }
  void clearParticles() { particles_.clear(); }

  /// Advances the emitter by `dt` seconds (the simulator calls this).
  void simulate(float dt, Random& random);
  /// For a World nobody draws: the emitter has no clock of its own, so this only drops the
  /// bursts asked for.
  void keepTime(float) { pendingBurst_ = 0; }

  void onEnable() override;
  static void describe(Describe<ParticleEmitter>& d);

 private:
  struct SpawnPose {
    bool ready = false;
    Vec3 position{0}, localVelocity{0};  // localVelocity turned into world space
    Mat4 toWorld{1};
  };
  void spawn(Random& random, SpawnPose& pose);
  ParticleBuffer particles_;
  float carry_ = 0;
  int pendingBurst_ = 0;
};

}  // namespace eng
