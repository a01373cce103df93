// How a sound placed in the world reaches the listener (the main camera): its volume falls
// with distance and it leans to the side it comes from. AudioSource asks for this every
// frame; a source with spatialBlend 0 sounds the same everywhere, as before.
#pragma once

#include "engine/core/math.h"

namespace eng {

/// Volume and left/right gains of a positional sound.
struct SpatialGain {
  float volume = 1;  ///< distance attenuation, 0..1
  float left = 1;    ///< gain of the left channel, 0..1 (1 for a centred sound)
  float right = 1;   ///< gain of the right channel, 0..1

  /// The gains of a sound at `source` heard from `listener`, whose right-hand direction is
  /// `listenerRight`. Full volume within `minDistance` metres, then inverse-distance fall-off
  /// (half at twice minDistance) that fades linearly to silence from 0.8 x maxDistance to
  /// `maxDistance`. Pan is the sine of the angle off straight ahead toward the right; a
  /// centred sound keeps both channels at 1 and a sound hard right silences the left. `blend`
  /// (0..1) mixes from none of this (0: a flat sound) to all of it (1).
  static SpatialGain at(Vec3 listener, Vec3 listenerRight, Vec3 source, float minDistance, float maxDistance,
                        float blend);
};

}  // namespace eng
