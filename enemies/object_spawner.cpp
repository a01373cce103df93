#include "enemies/object_spawner.h"

namespace game {
ENG_REGISTER(ObjectSpawner);
}  // namespace game
