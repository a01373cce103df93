/*
 * Registers the component and exposes its fields and methods by name, with a cast choosing the
 * play overload that takes a clip name.
 */
#include "engine/render/animation.h"

namespace eng {

void Animation::describe(Describe<Animation>& d) {
  d.field("clip", &Animation::clip)
      .field("clips", &Animation::clips)
      .field("playAutomatically", &Animation::playAutomatically)
      .method("Play", static_cast<void (Animation::*)(const std::string&)>(&Animation::play))
      .method("Stop", &Animation::stop);
}

ENG_REGISTER(Animation);

}  // namespace eng
