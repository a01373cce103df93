// Draws a World's 2D layers with the Painter: first the retained UI's back-to-front draw list
// (Ui::buildDrawList), then the overlay commands the onGUI pass recorded (Gui::commands).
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
  Painter& painter_;
  std::set<std::string> missing_;
};

}  // namespace eng
