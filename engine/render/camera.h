// A camera that the renderer draws the scene from, and the projections game code uses to put
// overlay marks over world points (crosshairs, health bars) and to cast rays from a touch.
// The renderer asks Camera::rendering(world); game code usually asks Camera::main(world).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace eng {

class World;

/// A ray in world space.
struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};  ///< unit length
  Vec3 at(float distance) const { return origin + direction * distance; }
};

/// A perspective camera; it looks along its object's forward (+z), x right, y up.
class Camera : public Component {
 public:
  float fieldOfView = 60;                        ///< vertical field of view, degrees, (0, 180)
  float nearClipPlane = 0.3f;                    ///< metres, > 0
  float farClipPlane = 1000;                     ///< metres, > nearClipPlane
  float depth = 0;                               ///< draw order; the enabled camera of highest depth renders
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};  ///< clear colour under the sky gradient

  /// The enabled camera on an active object tagged "MainCamera" (the first one), or null.
  static Camera* main(const World& world);
  /// The enabled camera of highest depth (the later one on a tie, as it draws last), or null.
  static Camera* rendering(const World& world);

  /// Size of the screen in pixels that projections use: eng::Screen's. The platform sets it
  /// from the drawable size; headless runs keep the default 1280 x 720. setScreenSize is
  /// Screen::set keeping refresh rate and dpi, and does nothing when the size is unchanged.
  static void setScreenSize(int width, int height);
  static Vec2 screenSize();

  /// Width over height of the screen.
  float aspect() const;
  /// World to camera space (x right, y up, z forward); scale of the object is ignored.
  Mat4 viewMatrix() const;
  /// Camera space to OpenGL clip space (depth -1..1).
  Mat4 projectionMatrix() const;

  /// Pixels from the bottom-left corner of the screen; z is the distance along the view
  /// direction in metres (negative behind the camera).
  Vec3 worldToScreenPoint(Vec3 world) const;
  /// Viewport point: (0,0) bottom-left to (1,1) top-right, z as above.
  Vec3 worldToViewportPoint(Vec3 world) const;
  /// The ray from the near plane through a pixel (origin bottom-left; z is ignored).
  Ray screenPointToRay(Vec3 screen) const;
  /// The world point at a pixel and a distance z along the view direction.
  Vec3 screenToWorldPoint(Vec3 screen) const;

  static void describe(Describe<Camera>& d);
};

}  // namespace eng
