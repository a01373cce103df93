// The aircraft carrier's launch order: once the object named "Player" comes within 700 m of
// the carrier, its jets are sent "SetStart" one after another, 4 seconds apart, in list order.
// The launch is armed and ordered only once. Unless the designer set `mplayer`, the object
// named "Player" is looked up again whenever it is measured.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace game {

/// Carrier launch of enemy jets.
class SetFlyFlag : public eng::Behaviour {
 public:
  eng::Ref<eng::Transform> mplayer;                    ///< the player ("Player" when not set)
  eng::Ref<eng::Transform> myTransform;                ///< own node
  bool activeFlag = false;                             ///< the player has come within range
  bool activeFlag1 = false;                            ///< the launch has been ordered
  std::vector<eng::Ref<eng::GameObject>> f16_carrier;  ///< the carrier's jets, in launch order

  void awake() override;
  void update() override;
  static void describe(eng::Describe<SetFlyFlag>& d);

 private:
  bool designerPlayer_ = false;  // mplayer was set in the scene: it is kept
};

}  // namespace game
