// One simulated particle, shared by ParticleSystem and the legacy ParticleEmitter. The
// platform renderer draws each as a camera-facing billboard.
#pragma once

#include "engine/core/math.h"

namespace eng {

/// A billboard in world space.
struct Particle {
  Vec3 position{0};    ///< metres, world space
  Vec3 velocity{0};    ///< metres per second
  float age = 0;       ///< seconds since it was born
  float lifetime = 1;  ///< seconds it lives
  float size = 1;      ///< metres across
  Color color = Color::white();
  /// Colour with alpha fading out over the last third of its life.
  Color drawColor() const {
    float left = lifetime > 0 ? 1 - age / lifetime : 0;
    Color c = color;
    c.a *= clamp01(left * 3);
    return c;
  }
};

}  // namespace eng
