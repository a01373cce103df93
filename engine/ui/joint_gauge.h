// Shows where a joint is on the lever that works it: a mark on the lever's slot that stands
// at the joint's angle, while the lever's own handle springs back to the middle. The slider's
// minimum end stands for `minAngle` (the lever pushed that way turns the joint toward it).
// Sits on a child of the lever's Slider; the joint is found by path below `owner` (the
// machine, a prefab whose insides a scene cannot name).
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"

namespace eng {

/// Mark of a joint's angle on a lever.
class JointGauge : public Behaviour {
 public:
  Ref<GameObject> owner;  ///< the object the joint sits below
  std::string jointPath;  ///< path of names from `owner` to the joint ("Body_T/Elbow_T")
  int axis = 0;           ///< the joint turns about its local x (0), y (1) or z (2)
  float minAngle = -90;   ///< signed degrees at the slider's minimum end
  float maxAngle = 90;    ///< signed degrees at its maximum end

  /// Where the mark stands: 0 at the slider's minimum end, 1 at its maximum.
  float fraction() const { return fraction_; }

  void lateUpdate() override;
  static void describe(Describe<JointGauge>& d);

 private:
  Ref<Transform> joint_;
  float fraction_ = 0.5f;
};

}  // namespace eng
