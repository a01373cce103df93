/*
 * Compares game time with the last strike each frame and, once the interval has passed, moves the
 * object to the next listed position and plays its sound.
 */
#include "ambience/thunder_control.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace game {

ENG_REGISTER(ThunderControl);

void ThunderControl::awake() {
  // Counting from the current time makes the first strike wait a full interval.
  lastThunderTime = world().time().time;
  idx = 0;
}

void ThunderControl::update() {
  const float now = world().time().time;
  if (!(now - lastThunderTime > thunderInterval)) return;
  lastThunderTime = now;
  // A storm set up without positions would index past its list: it keeps its place.
  if (thunderPoses.empty()) return;
  ++idx;
  // With three positions idx runs 1, 2, 0, 1.
  if (idx > int(thunderPoses.size()) - 1) idx = 0;
  // An empty reference skips the move, but the thunder still sounds.
  if (eng::Transform* at = thunderPoses[size_t(idx)].get()) transform().setPosition(at->position());
  if (eng::AudioSource* thunder = gameObject().get<eng::AudioSource>()) thunder->play();
}

void ThunderControl::describe(eng::Describe<ThunderControl>& d) {
  d.field("thunderPoses", &ThunderControl::thunderPoses)
      .field("lastThunderTime", &ThunderControl::lastThunderTime)
      .field("thunderInterval", &ThunderControl::thunderInterval)
      .field("idx", &ThunderControl::idx);
}

}  // namespace game
