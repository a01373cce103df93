/*
 * Cuts two already ordered lists, the UI draw items and the overlay's commands, at one index each
 * and interleaves the four runs.
 */
#include "engine/ui/screen_layers.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/gui.h"

namespace eng {

std::vector<ScreenPass> ScreenLayers::passes(const std::vector<UiDrawItem>& ui, const Gui* gui) {
  // Relies on `ui` being sorted by sortingOrder: from the first item at or above kOverlayOrder on,
  // everything counts as modal.
  const auto modal = std::find_if(ui.begin(), ui.end(),
                                  [](const UiDrawItem& d) { return d.sortingOrder >= Canvas::kOverlayOrder; });
  const size_t split = size_t(modal - ui.begin());
  const size_t overlayEnd = gui ? gui->commands().size() : 0;
  const size_t top = gui ? gui->topLayerStart() : 0;
  std::vector<ScreenPass> out;
  const auto add = [&](ScreenPass::Source s, size_t b, size_t e) {
    if (b < e) out.push_back({s, b, e});
  };
  add(ScreenPass::Source::Ui, 0, split);
  add(ScreenPass::Source::Overlay, 0, top);
  add(ScreenPass::Source::Ui, split, ui.size());
  add(ScreenPass::Source::Overlay, top, overlayEnd);
  return out;
}

}  // namespace eng
