// Camera settings an enemy aircraft carries for a spectator view: designer data only, read
// by no behaviour.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace game {

/// View data of an aircraft.
class FlightView : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> Target;                ///< followed object
  bool chtarget = false;                           ///< switch target
  std::vector<eng::Ref<eng::GameObject>> Cameras;  ///< cameras to cycle
  eng::Vec3 Offset{10, 0.5f, 10};                  ///< look-ahead, height factor, distance
  bool chcameraflag = false;                       ///< switch camera

  static void describe(eng::Describe<FlightView>& d);

 private:
  int indexCamera = 0;
};

}  // namespace game
