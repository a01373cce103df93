// The sky and air of a place: a gradient from the horizon to the zenith, the sun's disc
// (drawn toward the main light), soft drifting clouds, far land that runs on past the end
// of the modelled ground to the horizon, and distance fog in the horizon's colour so that
// whatever is far fades into the sky rather than ending at an edge. A level puts one in
// its objects; the renderer draws the first enabled Sky on an active object, and without
// one derives its sky from the scene's sky colour and fog.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace eng {

class World;

/// Sky, sun, clouds and fog of a level (all colours as a designer picks them, not linear).
class Sky : public Component {
 public:
  Color zenith{0.31f, 0.55f, 0.85f, 1};   ///< sky straight overhead
  Color horizon{0.76f, 0.84f, 0.9f, 1};   ///< sky at the horizon, and the colour of the fog
  Color ground{0.45f, 0.52f, 0.38f, 1};   ///< far land beyond the modelled ground
  float sunSize = 2.5f;                   ///< degrees across the sun's disc, > 0
  Color cloudColor = Color::white();      ///< lit side of the clouds
  float cloudCover = 0.45f;               ///< share of the sky under cloud, 0..1
  float cloudSpeed = 4;                   ///< metres per second the clouds drift along +x
  float groundHeight = 0;                 ///< metres: height of the far land
  float fogStart = 25;                    ///< metres from the eye where fog begins
  float fogEnd = 320;                     ///< metres where fog hides everything, > fogStart

  /// The first enabled Sky on an active object, or null.
  static Sky* active(const World& world);

  static void describe(Describe<Sky>& d);
};

}  // namespace eng
