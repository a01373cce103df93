// The older clip player that a few imported prefabs still carry. Nothing is animated by it:
// it keeps the clip names and records play requests, so game code that calls it runs and
// tests can see what was asked. Models animate through the Animator instead.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace eng {

/// Legacy clip player (declared only; it records requests).
class Animation : public Component {
 public:
  std::string clip;                ///< default clip name
  std::vector<std::string> clips;  ///< names of the clips it carries
  bool playAutomatically = true;   ///< records a play of `clip` when it starts

  /// Records a play of the default clip.
  void play() { play(clip); }
  /// Records a play of `name`.
  void play(const std::string& name) {
    played.push_back(name);
    current_ = name;
  }
  void stop() { current_.clear(); }
  bool isPlaying() const { return !current_.empty(); }
  bool isPlaying(const std::string& name) const { return current_ == name; }

  /// Every clip name play() was called with, in order.
  std::vector<std::string> played;

  void start() override {
    if (playAutomatically && !clip.empty()) play();
  }
  static void describe(Describe<Animation>& d);

 private:
  std::string current_;
};

}  // namespace eng
