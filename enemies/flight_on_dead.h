// Receiver of the weapon package's "OnDead" death notice on an enemy aircraft; the death
// itself belongs to DamageManager, so the notice changes nothing.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace game {

/// Death notice receiver of an aircraft.
class FlightOnDead : public eng::Behaviour {
 public:
  /// Called by the named message "OnDead"; does nothing.
  void OnDead(eng::GameObject* killer);
  /// The same, as the named message delivers it (named messages carry no object).
  void OnDead() { OnDead(nullptr); }
  static void describe(eng::Describe<FlightOnDead>& d);
};

}  // namespace game
