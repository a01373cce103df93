// The magazine rule both vehicle launchers (the twin gun and the missile rack) share: rate of
// fire, the empty click, and the one-shot sounds on the launcher's own audio source.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"

namespace game {

/// Plays `clip` once on `go`'s audio source, if both are there.
void playOnce(eng::GameObject& go, const eng::Asset<eng::AudioClip>& clip);

/// Whether a shot leaves now: not within `shotInterval` seconds of the last (then `lastShotTime`
/// moves to `now`), and, unless `unlimitedAmmo`, a round in the magazine (taken; an empty
/// magazine clicks `emptySound` instead).
bool magazineShot(eng::GameObject& go, float now, float shotInterval, float& lastShotTime, bool unlimitedAmmo,
                  int& bulletCount, const eng::Asset<eng::AudioClip>& emptySound);

}  // namespace game
