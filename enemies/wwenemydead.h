// The fall of a destroyed enemy's wreck: its nose sinks toward 60 degrees of pitch while it
// keeps flying forward at 20 m/s. Wreck prefabs of enemy aircraft carry it.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace game {

/// Falling wreck motion.
class wwenemydead : public eng::Behaviour {
 public:
  float pitch() const { return b; }
  void update() override;
  static void describe(eng::Describe<wwenemydead>& d);

 private:
  float b = 0;  // current pitch, degrees
  float c = 0;  // not read
};

}  // namespace game
