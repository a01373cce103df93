// Keeps a camera behind and above a target and looks at a point ahead of it, closing in the
// faster the farther behind it has fallen. The excavator's camera follows the excavator with
// it; the jet's camera follows the jet, and the jet points it at its wreck on a crash.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace game {

/// Chase camera, moved in the fixed physics step.
class CameraSmoothFollow : public eng::Behaviour {
 public:
  eng::Ref<eng::Transform> Target;  ///< what to follow; none: the camera stays where it is
  /// x: metres the look point lies ahead of the target; y: height factor (the camera rises
  /// y times the follow distance along the target's up); z: follow distance, metres.
  eng::Vec3 Offset{0, 0, 0};
  eng::Ref<eng::Transform> myTransform;  ///< own node, taken at creation

  void awake() override;
  void fixedUpdate() override;
  static void describe(eng::Describe<CameraSmoothFollow>& d);
};

}  // namespace game
