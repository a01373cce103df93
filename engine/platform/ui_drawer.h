// Draws a World's 2D layers with the Painter, in the order ScreenLayers gives: the retained
// UI's HUD canvases, the overlay commands the onGUI pass recorded (Gui::commands), the modal
// canvases, then the engine's top layer of the overlay.
// Textures named by asset path load once through the AssetDatabase; a missing one draws as
// its tint colour and logs one error line. The program calls it after the 3D renderer.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/rich_text.h"

namespace eng {

class World;
class Painter;
class Texture;
struct UiDrawItem;
struct GuiCommand;

/// UI and overlay drawing.
class UiDrawer {
 public:
  explicit UiDrawer(Painter& painter) : painter_(painter) {}
  /// Draws both layers of `world`.
  void draw(World& world);
  /// Draws rich-text runs in a box with an anchor: lines split at '\n' and, with `wrap`,
  /// wrapped at the box's width.
  void drawRuns(const Rect& box, const std::vector<TextRun>& runs, float size, TextAnchor anchor, bool wrap = true);

 private:
  const Texture* texture(const std::string& path);
  void drawItem(const UiDrawItem& item);
  void drawCommand(const GuiCommand& c);
  Painter& painter_;
  std::set<std::string> missing_;
};

}  // namespace eng
