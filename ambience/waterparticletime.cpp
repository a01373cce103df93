#include "ambience/waterparticletime.h"

#include "engine/core/world.h"

namespace game {

ENG_REGISTER(waterparticletime);

// Asked every frame; the first request stands, so the splash goes one second after its first.
void waterparticletime::update() { world().destroy(gameObject(), 1); }

}  // namespace game
