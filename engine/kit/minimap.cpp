/*
 * Draws a square map in a screen corner with markers for the objects whose centre falls inside it.
 * onGUI takes the square from screenRect, turns world positions into pixels with mapPoint and
 * rebuilds drawn_ on each pass. The target's own dot comes last, so it lies above the markers;
 * without a target only the background appears.
 */
#include "engine/kit/minimap.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/kit/minimap_marker.h"
#include "engine/services/screen.h"
#include "engine/ui/gui.h"

namespace eng {
namespace {
// Evaluated once during static initialisation, for its effect of registering the names; the value
// itself carries nothing.
const bool kCornerNames = [] {
  describeEnum<MinimapCorner>({{MinimapCorner::TopLeft, "TopLeft"},
                               {MinimapCorner::TopRight, "TopRight"},
                               {MinimapCorner::BottomLeft, "BottomLeft"},
                               {MinimapCorner::BottomRight, "BottomRight"}});
  return true;
}();
}  // namespace

// y grows downwards. With the default size and margin, the top right corner of a screen 1920 wide
// gives x = 1920 - 10 - 160 = 1750 and y = 10.
Rect Minimap::screenRect() const {
  float w = float(Screen::width()), h = float(Screen::height());
  bool right = corner == MinimapCorner::TopRight || corner == MinimapCorner::BottomRight;
  bool bottom = corner == MinimapCorner::BottomLeft || corner == MinimapCorner::BottomRight;
  return {right ? w - margin - size : margin, bottom ? h - margin - size : margin, size, size};
}

Vec2 Minimap::mapPoint(Vec3 p) const {
  Rect r = screenRect();
  Vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  GameObject* t = target.get();
  if (!t || range <= 0) return centre;
  Vec3 d = p - t->transform().position();
  float x = d.x, z = d.z;
  if (rotateWithTarget) {
    // Turn by minus the target's yaw so its heading points to the top of the map.
    float yaw = t->transform().eulerAngles().y * kDeg2Rad;
    // At yaw 90 degrees a point at x 10, z 0 turns into x 0, z 10, straight up on the map.
    float c = std::cos(yaw), s = std::sin(yaw);
    float rx = x * c - z * s, rz = x * s + z * c;
    x = rx, z = rz;
  }
  // The range spans the whole side: 160 pixels for 200 metres is 0.8 per metre, so 50 metres ahead
  // is 40 pixels above the centre.
  float ppm = size / range;
  return {centre.x + x * ppm, centre.y - z * ppm};
}

void Minimap::onGUI() {
  drawn_.clear();
  Gui& gui = Gui::of(world());
  Rect r = screenRect();
  gui.drawRect(r, backgroundColor);
  if (!background.path.empty()) gui.drawTexture(r, background);
  if (!target.get()) return;
  for (MinimapMarker* m : world().findObjectsOfType<MinimapMarker>()) {
    if (&m->gameObject() == target.get()) continue;
    Vec2 c = mapPoint(m->transform().position());
    // Only the centre is tested, so a marker at the edge can stick out by half its size.
    if (!r.contains(c)) continue;
    float s = m->size;
    Rect mr{c.x - s * 0.5f, c.y - s * 0.5f, s, s};
    if (!m->icon.path.empty()) {
      Color keep = gui.color;
      gui.color = m->color;
      gui.drawTexture(mr, m->icon);
      gui.color = keep;
    } else {
      gui.drawRect(mr, m->color);
    }
    drawn_.push_back({m->id(), c});
  }
  Vec2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  gui.drawRect({c.x - targetSize * 0.5f, c.y - targetSize * 0.5f, targetSize, targetSize}, targetColor);
}

void Minimap::describe(Describe<Minimap>& d) {
  (void)kCornerNames;
  d.field("target", &Minimap::target)
      .field("corner", &Minimap::corner)
      .field("size", &Minimap::size)
      .field("margin", &Minimap::margin)
      .field("range", &Minimap::range)
      .field("rotateWithTarget", &Minimap::rotateWithTarget)
      .field("backgroundColor", &Minimap::backgroundColor)
      .field("background", &Minimap::background)
      .field("targetColor", &Minimap::targetColor)
      .field("targetSize", &Minimap::targetSize);
}

ENG_REGISTER(Minimap);

}  // namespace eng
