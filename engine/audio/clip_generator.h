// Builds clips from JSON descriptions at load time: tones (sine, square, triangle, saw),
// noise bursts (optionally low-passed) and frequency sweeps, each shaped by an
// attack/decay/sustain/release envelope, and mixes of several. Called by AudioClip::load for
// assets/audio/*.json files such as {"generate": "tone", "frequency": 440, "seconds": 0.3}.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/reflect.h"

namespace eng {

/// Generator of synthetic clips.
class ClipGenerator {
 public:
  /// The clip a description asks for; errors name `fileName` and the JSON pointer.
  static Result<std::shared_ptr<AudioClip>> generate(const Json& description, const std::string& fileName);
};

}  // namespace eng
