// One carrier jet's take-off: on "SetStart" its flight model runs straight along the deck for
// 4 seconds, then the jet turns toward its climb-out point for 5 seconds, and then its
// AIController takes over and this component removes itself.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace game {

/// Take-off run of a carrier jet.
class SetFlyF16_Carrier : public eng::Behaviour {
 public:
  float setTime = 0;               ///< time of the last phase change, seconds
  bool setFlag = false;            ///< take-off run under way
  eng::Ref<eng::Transform> point;  ///< climb-out point
  eng::Vec3 rndRotVec{0};          ///< not used
  bool rotFlag = false;            ///< turning toward the climb-out point

  /// Starts the take-off run (the carrier's "SetStart" message).
  void SetStart();

  void awake() override;
  void update() override;
  static void describe(eng::Describe<SetFlyF16_Carrier>& d);
};

}  // namespace game
