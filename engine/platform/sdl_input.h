// Turns SDL events into the feeding calls of eng::Input: keyboard, mouse (also as finger 0),
// touch (the first finger down is also the mouse: finger 0 and Mouse0), the wheel, gamepads and the accelerometer.
// Pointer positions are drawable pixels with the origin at the bottom-left. The program calls feed() for every event
// and frame() once per frame before the World steps.
//
// Gamepad: left stick "Horizontal"/"Vertical" (also alone as "Pad LeftX"/"Pad LeftY"), right
// stick "Mouse X"/"Mouse Y", triggers "Pad LeftTrigger"/"Pad RightTrigger" (0..1), south button
// "Jump", west button or right trigger "Fire"; the face buttons south, east, west, north are
// also the keys JoystickButton0..3; east = LeftShift, north = Tab, left shoulder =
// Q, right shoulder = E, d-pad up/left/right = Alpha1/Alpha2/Alpha3 (camera views), d-pad
// down = R, back = Escape, start = Return. Tilt comes from an SDL accelerometer or a gamepad
// sensor; without either, the arrow keys tilt the device.
#pragma once

#include <SDL.h>

#include <optional>

#include "engine/core/math.h"
#include "engine/input/input.h"

namespace eng {

/// SDL to eng::Input.
class SdlInput {
 public:
  SdlInput();
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  /// Window size in points and drawable size in pixels, for converting positions.
  void setSizes(int windowW, int windowH, int drawableW, int drawableH);
  /// Feeds one event; false if it was not an input event.
  bool feed(const SDL_Event& e, Input& in);
  /// Per-frame feeding: accelerometer (or the arrow-key tilt).
  void frame(Input& in);
  bool hasTiltSensor() const { return sensor_ != nullptr || padSensor_; }

  /// The engine key for an SDL scancode, or nothing for keys the game never reads.
  static std::optional<Key> keyOf(SDL_Scancode sc);
  /// The tilt the arrow keys give (left/right tip x, up/down tip y), in g, unit length.
  static Vec3 arrowTilt(bool left, bool right, bool up, bool down);

 private:
  Vec2 toPixels(float x, float y) const;
  void openPad(int index);
  void closePad(SDL_JoystickID id);
  int winW_ = 1, winH_ = 1, drawW_ = 1, drawH_ = 1;
  SDL_GameController* pad_ = nullptr;
  SDL_JoystickID padId_ = -1;
  bool padSensor_ = false;
  SDL_Sensor* sensor_ = nullptr;
  bool triggerFire_ = false;
  bool left_ = false, right_ = false, up_ = false, down_ = false;
  SDL_FingerID primary_ = -1;  // the finger that also acts as the mouse
  bool hasPrimary_ = false;
  Vec2 relative_{0};  // pointer position while the cursor is locked
  Vec3 lastTilt_{0, 0, -1};
};

}  // namespace eng
