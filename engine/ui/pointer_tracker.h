// Turns the Input's fingers into press, move and release events in screen pixels with the
// origin top-left, for the retained UI and the overlay. A finger that goes down and up
// within one frame yields a press and a release at the same point.
#pragma once

#include <map>
#include <vector>

#include "engine/input/input.h"

namespace eng {

/// One pointer event of this frame.
struct PointerEvent {
  enum class Type { Down, Move, Up };
  Type type = Type::Down;
  int finger = 0;
  Vec2 position{0};  ///< pixels, origin top-left
};

/// Remembers which fingers are down between frames.
class PointerTracker {
 public:
  /// This frame's events; `screenHeight` flips the Input's bottom-left origin.
  std::vector<PointerEvent> poll(const Input& input, float screenHeight);

 private:
  std::map<int, Vec2> down_;
};

}  // namespace eng
