// A mortar or flak gun that lobs a glowing tracer round straight ahead on a long fixed
// period: the first one leaves initShootTime after the gun appears with a tenth of the push
// of the later ones, which follow every shootInterval.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace game {

/// Tracer rounds on a fixed period.
class ShootTracer : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> tracerObj;  ///< tracer round template (a rigid body)
  float shootInterval = 30;             ///< seconds between the timed rounds
  float initShootTime = 5;              ///< seconds from creation to the first round
  float lastShootTime = 10000;          ///< game time of the last round; the default holds the periodic shot back
  eng::Ref<eng::GameObject> obj;        ///< the last round spawned by the periodic shot

  void start() override;
  void update() override;
  static void describe(eng::Describe<ShootTracer>& d);

 private:
  eng::Sequence firstShot();
  eng::GameObject* fire(float push);
};

}  // namespace game
