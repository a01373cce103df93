// A small top-down map in a screen corner, centred on a followed target, showing every
// active MinimapMarker within range. The transformation controller switches the target
// between the robot and the excavator. Drawn on the overlay in onGUI.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/render/texture.h"

namespace eng {

/// Screen corner of the minimap.
enum class MinimapCorner { TopLeft, TopRight, BottomLeft, BottomRight };

/// Corner minimap.
class Minimap : public Behaviour {
 public:
  Ref<GameObject> target;  ///< object the map is centred on
  MinimapCorner corner = MinimapCorner::TopRight;
  float size = 160;               ///< pixels per side, 16..1024
  float margin = 10;              ///< pixels from the screen edges
  float range = 200;              ///< metres shown across the map
  bool rotateWithTarget = false;  ///< turn the map so the target's heading points up
  Color backgroundColor{0, 0, 0, 0.5f};
  Asset<Texture> background;            ///< drawn under the markers when set
  Color targetColor{0.2f, 1, 0.2f, 1};  ///< the target's own dot
  float targetSize = 10;                ///< pixels

  void setTarget(GameObject* go) { target = go; }

  /// Where a marker was drawn in the last overlay pass.
  struct DrawnMarker {
    ObjectId marker = 0;
    Vec2 centre{0};  ///< pixels, origin top-left
  };
  const std::vector<DrawnMarker>& drawnMarkers() const { return drawn_; }
  /// The map's rectangle on the screen (pixels, origin top-left).
  Rect screenRect() const;
  /// Where a world point falls on the map, relative to the target (may lie outside it).
  Vec2 mapPoint(Vec3 world) const;

  void onGUI() override;
  static void describe(Describe<Minimap>& d);

 private:
  std::vector<DrawnMarker> drawn_;
};

}  // namespace eng
