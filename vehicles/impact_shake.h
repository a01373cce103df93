// Shakes the excavator's camera when the machine hits something hard: a bump into a block,
// a drop off a ramp or the drop of the robot-to-excavator transformation. Sits on the
// excavator's body; the camera's CameraShake does the jitter.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/physics/collision.h"
#include "vehicles/camera_shake.h"

namespace game {

/// Camera shake on hard contacts.
class ImpactShake : public eng::Component {
 public:
  eng::Ref<CameraShake> Shake;  ///< the camera to shake
  float minSpeed = 3;           ///< metres per second of closing speed that count as a hit
  float seconds = 0.3f;         ///< shake time for a hit at minSpeed; twice that speed gives twice as long
  float maxSeconds = 0.8f;      ///< longest shake a single hit starts

  void onCollisionEnter(const eng::Collision& c) override;
  static void describe(eng::Describe<ImpactShake>& d);
};

}  // namespace game
