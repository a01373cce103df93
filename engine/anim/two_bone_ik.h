// Bends a three-node limb (hip, knee, foot or shoulder, elbow, hand) so that its end reaches a
// target, keeping both segment lengths. The Animator runs it after the IK callbacks for each
// goal that has a weight and a bone chain in the controller; it only shapes the visual model.
#pragma once

#include "engine/core/math.h"

namespace eng {

class Transform;

/// Analytic two-bone limb solver.
class TwoBoneIK {
 public:
  /// Turns `upper` and `middle` so that `end` moves toward `target` by `weight` (0..1).
  /// `middle` must be below `upper` and `end` below `middle` in the hierarchy. A target out
  /// of reach straightens the limb toward it.
  static void solve(Transform& upper, Transform& middle, Transform& end, Vec3 target, float weight);
};

}  // namespace eng
