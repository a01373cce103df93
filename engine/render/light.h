// A light in the scene. The renderer lights everything with the main light (the brightest
// enabled directional light) plus the scene's ambient light, and adds the point and spot
// lights nearest the camera (Light::nearest, up to kMaxLocal). Game code flickers lights by
// changing intensity or enabled.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace eng {

class World;

enum class LightType { Directional, Point, Spot };

/// A light source; it shines along its object's forward.
class Light : public Component {
 public:
  LightType type = LightType::Directional;  ///< kind of light
  Color color = Color::white();             ///< colour of the light
  float intensity = 1;                      ///< brightness multiplier, >= 0 (usually 0..8)
  float range = 10;                         ///< metres, point and spot lights only
  float spotAngle = 30;                     ///< full cone angle in degrees, spot lights only
  bool shadows = true;                      ///< the main light casts shadows when true

  /// The enabled directional light of highest intensity on an active object, or null.
  static Light* mainLight(const World& world);

  /// Point and spot lights the renderer draws per view.
  static constexpr int kMaxLocal = 8;
  /// The enabled point and spot lights with intensity and range above 0 on active objects,
  /// nearest to `point` first, at most `max` of them. Nearness is the distance from `point`
  /// to the edge of the light's range (0 inside it), then the distance to the light itself,
  /// so a storm's wide flash far away comes before a small glow a little nearer; equally
  /// near ones come in creation order.
  static std::vector<Light*> nearest(const World& world, Vec3 point, int max = kMaxLocal);

  static void describe(Describe<Light>& d);
};

}  // namespace eng
