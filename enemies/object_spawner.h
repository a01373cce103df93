// A marker a level file may carry beside its spawners; it holds nothing and does nothing.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace game {

/// Marker only.
class ObjectSpawner : public eng::Behaviour {
 public:
  static void describe(eng::Describe<ObjectSpawner>&) {}
};

}  // namespace game
