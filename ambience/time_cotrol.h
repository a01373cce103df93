// The time-of-day record of a scene: at creation it finds the sky dome and reads the hour
// and weather code for the class-wide scene number. Nothing reads them yet; the sky and fog
// come from the scene's settings.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace game {

/// Hour and weather of the scene, from GlobalEngine::currentScene.
class TimeCotrol : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> skyT;  ///< the object named "Sky Dome (Mobile)", when the scene has one
  int time = 0;                    ///< hour of day, 0..23
  int weather = 0;                 ///< weather code (1 clear, 2 dusk, 3 cloudy)

  void awake() override;
  static void describe(eng::Describe<TimeCotrol>& d);
};

}  // namespace game
