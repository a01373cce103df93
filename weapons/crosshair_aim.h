// Points a gun mount of a player form at what the crosshair marks: every frame it casts the
// ray of the camera in use through Indicator.focus (looking through the form's own parts) and
// turns the mount toward the point it hits, or 1000 m along the ray. The excavator's guns,
// which fire along their own forward axis, aim this way.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/render/camera.h"
#include "state/indicator.h"

namespace game {

/// Turns its object toward the crosshair's point.
class CrosshairAim : public eng::Behaviour {
 public:
  float turnSpeed = 12;  ///< blend factor per second toward the aim, > 0

  /// The world point the crosshair marks, seen past this object's root hierarchy.
  bool aimPoint(eng::Vec3& out);

  void lateUpdate() override;
  static void describe(eng::Describe<CrosshairAim>& d);

 private:
  // The last point found, with the frame, form and ray it was found for.
  struct Aim {
    int frame = -1;
    const eng::Transform* root = nullptr;
    eng::Ray ray;
    bool found = false;
    eng::Vec3 point{0};
  };
  bool lookUp();
  bool cast(const eng::Ray& ray, const eng::Transform& root, eng::Vec3& out);

  eng::Ref<Indicator> indicator_;
  eng::Ref<eng::Camera> camera_;
  eng::Ref<CrosshairAim> peer_;  // another mount of the same launcher
  int nextLookup_ = 0;
  Aim last_;
};

}  // namespace game
