// The order in which the platform draws a frame's 2D: runs of the retained UI's draw list and
// of the overlay's commands, back to front, by the layering rule of Canvas: the HUD canvases,
// the game's overlay (crosshair, minimap, markers), the modal canvases, the engine's top
// layer (fader, advertising, toasts). Kept apart from the drawing so tests can read it.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/ui/ui.h"

namespace eng {

class Gui;

/// One run of things to draw.
struct ScreenPass {
  enum class Source { Ui, Overlay };
  Source source = Source::Ui;
  size_t begin = 0;  ///< first index into the UI draw list or the overlay's commands
  size_t end = 0;    ///< one past the last
  bool operator==(const ScreenPass&) const = default;
};

/// The drawing order of the 2D layers.
class ScreenLayers {
 public:
  /// The passes for `ui` (Ui::buildDrawList, sorted by layer) and the overlay `gui` (may be
  /// null), back to front; empty runs are left out.
  static std::vector<ScreenPass> passes(const std::vector<UiDrawItem>& ui, const Gui* gui);
};

}  // namespace eng
