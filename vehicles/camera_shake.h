// Jolts a camera: any component sets `shake` to a number of seconds, and the camera's local
// position is jittered every frame until that time has run down. A hit on the jet shakes its
// camera for 0.6 s; the excavator's camera carries one too. To shake a camera from code:
//   if (auto* s = camera.get<game::CameraShake>()) s->shake = 0.6f;
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace game {

/// Camera jitter that runs down over time.
class CameraShake : public eng::Behaviour {
 public:
  eng::Ref<eng::Transform> camTransform;  ///< node that is jittered; own node when not set
  float shake = 0;                        ///< seconds of shake left; set by others
  float shakeAmount = 0.7f;               ///< jitter radius, metres
  float decreaseFactor = 1;               ///< seconds of shake removed per second
  eng::Vec3 originalPos{0, 0, 0};         ///< local position before this frame's jitter

  void awake() override;
  void onEnable() override;
  void update() override;
  static void describe(eng::Describe<CameraShake>& d);
};

}  // namespace game
