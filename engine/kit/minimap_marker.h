// Marks an object on the minimap: a small coloured (or textured) square at the object's
// ground position. Enemies carry one and drop it at once when they die.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/render/texture.h"

namespace eng {

/// Minimap marker of an object.
class MinimapMarker : public Component {
 public:
  Color color{1, 0.2f, 0.2f, 1};  ///< marker colour
  Asset<Texture> icon;            ///< drawn instead of a plain square when set
  float size = 8;                 ///< pixels, 1..64

  static void describe(Describe<MinimapMarker>& d);
};

}  // namespace eng
