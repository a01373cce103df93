// A particle effect (smoke, sparks, rain splashes, explosions): emits billboards from its
// object at a rate while emission is on and playing. Weapons and ambience start and stop it;
// the ParticleSimulator module advances it after every update; the renderer draws it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/render/emission_shape.h"
#include "engine/render/particle.h"
#include "engine/render/particle_buffer.h"

namespace eng {

/// A CPU particle effect.
class ParticleSystem : public Component {
 public:
  bool emission = true;          ///< emission on/off (particles alive keep living when off)
  float rate = 10;               ///< particles per second while emitting, >= 0
  float lifetime = 1;            ///< seconds a particle lives, > 0
  float speed = 2;               ///< start speed along the object's forward, metres per second
  float spread = 0.3f;           ///< random sideways share of the start velocity, 0..1
  float size = 0.3f;             ///< metres across
  Color color = Color::white();  ///< start colour
  float gravity = 0;             ///< metres per second squared pulling down
  int maxParticles = 500;        ///< alive particles are capped here
  bool playOnAwake = true;       ///< starts playing when it first becomes active
  bool loop = true;              ///< false: emits for `duration` seconds, then stops
  float duration = 1;            ///< seconds of emission when not looping
  EmissionShape shape;           ///< where particles are born (the object's origin by default)
  float stretch = 0;             ///< seconds of motion each billboard is drawn long (rain streaks); 0: square

  void play();
  /// Stops emitting; particles already alive finish their life.
  void stop();
  /// Playing, or still has live particles.
  bool isPlaying() const { return playing_ || !particles_.empty(); }
  bool isEmitting() const { return playing_ && emission; }
  /// Emits `n` particles now, playing or not.
  void emit(int n);
  void clear() { particles_.clear(); }
  int particleCount() const { return int(particles_.size()); }
  const ParticleBuffer& particles() const { return particles_; }

  /// Advances the effect by `dt` seconds (the simulator calls this).
  void simulate(float dt, Random& random);
  /// Advances only the effect's clock by `dt` seconds, for a World nobody draws: playing and
  /// emitting change as in simulate, and no particle is made (bursts asked for are dropped).
  void keepTime(float dt);

  void awake() override;
  void onEnable() override;
  static void describe(Describe<ParticleSystem>& d);

 private:
  struct SpawnPose {
    bool ready = false;
    Vec3 position{0}, forward{0};
    Mat4 toWorld{1};
  };
  void spawn(Random& random, SpawnPose& pose);
  ParticleBuffer particles_;
  bool playing_ = false;
  bool awoken_ = false;
  float carry_ = 0;     // fractional particles owed by the rate
  float playTime_ = 0;  // seconds since play()
  int pendingBurst_ = 0;
};

}  // namespace eng
