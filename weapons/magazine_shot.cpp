/*
 * Gates a shot by time first and by rounds second, updating the caller's clock and counter through
 * references.
 */
#include "weapons/magazine_shot.h"

#include "engine/audio/audio_source.h"

namespace game {

void playOnce(eng::GameObject& go, const eng::Asset<eng::AudioClip>& clip) {
  if (!clip) return;
  if (eng::AudioSource* s = go.get<eng::AudioSource>()) {
    s->loop = false;
    s->playOneShot(clip);
  }
}

bool magazineShot(eng::GameObject& go, float now, float shotInterval, float& lastShotTime, bool unlimitedAmmo,
                  int& bulletCount, const eng::Asset<eng::AudioClip>& emptySound) {
  if (now - lastShotTime < shotInterval) return false;
  // The time is stored before the rounds are checked, so an empty magazine clicks once per
  // interval, not on every call.
  lastShotTime = now;
  if (unlimitedAmmo) return true;
  if (bulletCount <= 0) {
    playOnce(go, emptySound);
    return false;
  }
  bulletCount -= 1;
  return true;
}

}  // namespace game
