// On-screen touch controls: a joystick read as the "Horizontal" and "Vertical" axes and a
// list of touch zones (fire buttons, a drag pad read as "Mouse X" / "Mouse Y"). Fingers come
// from Input, where the mouse acts as finger 0. Positions are fractions of the screen with the
// origin top-left. It can feed its axes into Input and draws itself on the overlay when asked
// (the touch-control overlay component calls draw() from onGUI).
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/render/texture.h"

namespace eng {

/// A rectangular touch area.
struct TouchZone {
  std::string name;             ///< label drawn in the zone and used by zone(name)
  Rect area{0, 0, 0.1f, 0.1f};  ///< fractions of the screen, origin top-left
  bool drag = false;            ///< a finger dragged in it drives "Mouse X" / "Mouse Y"
  Color color{1, 1, 1, 0.25f};
  Asset<Texture> texture;

  static void describe(Describe<TouchZone>& d);
};

/// Joystick and touch zones.
class TouchController : public Behaviour {
 public:
  Vec2 stickCentre{0.15f, 0.75f};  ///< fraction of the screen, origin top-left
  float stickRadius = 0.12f;       ///< fraction of the screen height
  float deadZone = 0.1f;           ///< stick travel (0..1) that still reads 0
  float dragSensitivity = 0.1f;    ///< "Mouse X" units per pixel dragged
  std::vector<TouchZone> zones;
  bool feedInputAxes = true;  ///< also set the Input axes "Horizontal" and "Vertical"
  bool drawItself = false;    ///< draw from its own onGUI (otherwise a caller runs draw())
  Color stickColor{1, 1, 1, 0.35f};
  Asset<Texture> stickBase;
  Asset<Texture> stickKnob;

  /// "Horizontal" and "Vertical" from the stick (-1..1, up positive), "Mouse X" and "Mouse Y"
  /// from a drag zone this frame; 0 for any other name.
  float getAxis(std::string_view name) const;
  Vec2 stick() const { return stick_; }
  /// Zone index by name, or -1.
  int zone(std::string_view name) const;
  bool zonePressed(int i) const;
  bool zoneDown(int i) const;  ///< pressed this frame
  bool zoneUp(int i) const;    ///< released this frame

  /// Draws the stick and the zones on the overlay, unless the scene's TouchControlsSwitch has
  /// the touch controls hidden (fingers still work them, and a touch shows them again).
  void draw();

  void update() override;
  void onGUI() override;
  void onDisable() override;
  static void describe(Describe<TouchController>& d);

 private:
  struct ZoneState {
    int finger = -1;
    bool down = false, up = false;
  };
  Vec2 toScreenFraction(Vec2 inputPixels) const;
  void setStick(Vec2 v);

  int stickFinger_ = -1;
  Vec2 stick_{0};
  Vec2 drag_{0};
  Vec2 fed_{0};
  std::vector<ZoneState> state_;
};

}  // namespace eng
