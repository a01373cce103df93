// Scales the legacy overlay images and texts of its object and children, laid out for an
// 800 x 480 screen, to the real screen at start: rectangles and offsets by the width and
// height factors, font sizes by the width factor only.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace game {

/// Fits legacy overlay elements to the screen.
class GuiScale : public eng::Behaviour {
 public:
  void start() override;
  /// The last font size computed.
  int lastFontSize() const { return fsize; }

  static void describe(eng::Describe<GuiScale>& d);

 private:
  int fsize = 0;
};

}  // namespace game
