/*
 * Translates SDL events into calls on the engine's Input, and works out the device's tilt once a
 * frame. feed handles one event at a time and keeps what later events need: the arrow keys held,
 * the finger that acts as the mouse, the locked pointer's position and whether the trigger is
 * firing. frame then reads an accelerometer, or turns the held arrows into a tilt. setSizes has to
 * be called before positions mean anything, since until then the window and the drawable count as
 * one pixel each.
 */
#include "engine/platform/sdl_input.h"

#include <cmath>

namespace eng {

SdlInput::SdlInput() {
  // We turn touches into pointer events ourselves and the mouse acts as finger 0, so SDL
  // must not synthesise one from the other.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
  // Keeps the first accelerometer that opens; one that fails to open is passed over for the next.
  for (int i = 0; i < SDL_NumSensors(); ++i)
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
      sensor_ = SDL_SensorOpen(i);
      if (sensor_) break;
    }
  // At most one gamepad is in use, so the loop ends as soon as one has opened.
  for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i)
    if (SDL_IsGameController(i)) openPad(i);
}

// The devices are closed before the subsystems they belong to shut down.
SdlInput::~SdlInput() {
  if (pad_) SDL_GameControllerClose(pad_);
  if (sensor_) SDL_SensorClose(sensor_);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
}

void SdlInput::openPad(int index) {
  pad_ = SDL_GameControllerOpen(index);
  if (!pad_) return;
  // The index only counts the devices present now; the instance id stays with this pad while it is
  // connected, and closePad compares against it.
  padId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
  // True only if the pad has an accelerometer and switching it on worked, since SDL leaves pad
  // sensors off until asked.
  padSensor_ = SDL_GameControllerHasSensor(pad_, SDL_SENSOR_ACCEL) &&
               SDL_GameControllerSetSensorEnabled(pad_, SDL_SENSOR_ACCEL, SDL_TRUE) == 0;
}

void SdlInput::closePad(SDL_JoystickID id) {
  // Removal of a device other than the open pad is ignored.
  if (!pad_ || id != padId_) return;
  SDL_GameControllerClose(pad_);
  pad_ = nullptr;
  padId_ = -1;
  padSensor_ = false;
}

void SdlInput::setSizes(int windowW, int windowH, int drawableW, int drawableH) {
  // At least 1, because toPixels divides by the window size, and a size of 0 would make positions
  // infinite or undefined.
  winW_ = std::max(windowW, 1), winH_ = std::max(windowH, 1);
  drawW_ = std::max(drawableW, 1), drawH_ = std::max(drawableH, 1);
}

// Scales window points to drawable pixels and turns y to grow upwards. With an 800x600 window and
// a 1600x1200 drawable, (100, 50) becomes (200, 1100).
Vec2 SdlInput::toPixels(float x, float y) const {
  float px = x * float(drawW_) / float(winW_);
  float py = y * float(drawH_) / float(winH_);
  return {px, float(drawH_) - py};
}

std::optional<Key> SdlInput::keyOf(SDL_Scancode sc) {
  // The ranges map by offset, so Key must keep its letters, its digits 1 to 9 and its F keys in
  // the same unbroken order as SDL's scancodes.
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return Key(int(Key::A) + (sc - SDL_SCANCODE_A));
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return Key(int(Key::Alpha1) + (sc - SDL_SCANCODE_1));
  // SDL puts 0 after 9, so it lies outside the range above and needs its own test.
  if (sc == SDL_SCANCODE_0) return Key::Alpha0;
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return Key(int(Key::F1) + (sc - SDL_SCANCODE_F1));
  switch (sc) {
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return Key::Return;
    case SDL_SCANCODE_ESCAPE:
    // The Back button of Android devices arrives as this scancode and so acts as Escape.
    case SDL_SCANCODE_AC_BACK:
      return Key::Escape;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_DELETE:
      return Key::Delete;
    case SDL_SCANCODE_LSHIFT:
      return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
      return Key::LeftControl;
    case SDL_SCANCODE_RCTRL:
      return Key::RightControl;
    case SDL_SCANCODE_LALT:
      return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
      return Key::RightAlt;
    case SDL_SCANCODE_UP:
      return Key::UpArrow;
    case SDL_SCANCODE_DOWN:
      return Key::DownArrow;
    case SDL_SCANCODE_LEFT:
      return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT:
      return Key::RightArrow;
    default:
      return std::nullopt;
  }
}

Vec3 SdlInput::arrowTilt(bool left, bool right, bool up, bool down) {
  // Holding an arrow tips the phone by about 30 degrees that way.
  float x = (right ? 0.5f : 0.f) - (left ? 0.5f : 0.f);
  // Opposite arrows cancel out. z fills the vector up to length 1: right alone gives (0.5, 0,
  // -0.866), right and up give (0.5, 0.5, -0.707), and no arrow gives (0, 0, -1).
  float y = (up ? 0.5f : 0.f) - (down ? 0.5f : 0.f);
  return {x, y, -std::sqrt(std::max(0.f, 1 - x * x - y * y))};
}

namespace {
float stick(Sint16 v) {
  // The lowest raw value, -32768, comes out just under -1, which the clamp corrects. Raw values up
  // to 4915 either way read as 0, and beyond that the output starts at about 0.15 rather than
  // being rescaled from 0.
  float f = float(v) / 32767.f;
  return std::abs(f) < 0.15f ? 0.f : clamp(f, -1, 1);  // dead zone
}

std::optional<Key> dpadKey(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Key::JoystickDpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Key::JoystickDpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Key::JoystickDpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Key::JoystickDpadRight;
    default:
      return std::nullopt;
  }
}

// Keys for the pad's buttons in play. A and X have no entry because feed turns them into named
// buttons before it asks here.
std::optional<Key> padKey(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_B:
      return Key::LeftShift;
    case SDL_CONTROLLER_BUTTON_Y:
      return Key::Tab;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return Key::Q;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return Key::E;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Key::Alpha1;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Key::Alpha2;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Key::Alpha3;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Key::R;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:  // the robot's flight switch
      return Key::T;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:  // the robot's landing
      return Key::Z;
    case SDL_CONTROLLER_BUTTON_BACK:
      return Key::Escape;
    case SDL_CONTROLLER_BUTTON_START:
      return Key::Return;
    default:
      return std::nullopt;
  }
}
}  // namespace

bool SdlInput::feed(const SDL_Event& e, Input& in) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // The system's key repeat is dropped, so a held key gives a single keyDown; it still counts
      // as handled.
      if (e.key.repeat) return true;
      auto k = keyOf(e.key.keysym.scancode);
      if (!k) return true;
      bool down = e.type == SDL_KEYDOWN;
      // The arrows are also remembered for frame, which has no other record of them when it works
      // out the tilt.
      if (*k == Key::LeftArrow) left_ = down;
      if (*k == Key::RightArrow) right_ = down;
      if (*k == Key::UpArrow) up_ = down;
      if (*k == Key::DownArrow) down_ = down;
      down ? in.keyDown(*k) : in.keyUp(*k);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // A mouse event that SDL made from a touch would count the finger twice, as the finger cases
      // below already press Mouse0.
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      Key k = e.button.button == SDL_BUTTON_LEFT    ? Key::Mouse0
              : e.button.button == SDL_BUTTON_RIGHT ? Key::Mouse1
                                                    : Key::Mouse2;
      Vec2 p = toPixels(float(e.button.x), float(e.button.y));
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (down) {
        // The position goes first, so that it is already current when the press is registered.
        in.pointerMove(p);
        in.keyDown(k);
        if (k == Key::Mouse0) in.pointerDown(p);
      } else {
        in.keyUp(k);
        if (k == Key::Mouse0) in.pointerUp(p);
      }
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      // toPixels measures y from the drawable's bottom, so taking away the image of (0, 0) leaves
      // the scaled motion alone: at scale 1, a motion of (3, 4) adds (3, -4).
      if (SDL_GetRelativeMouseMode()) {
        // A locked cursor stays put; the pointer moves by the motion so look deltas still flow.
        relative_ += toPixels(float(e.motion.xrel), float(e.motion.yrel)) - toPixels(0, 0);
        in.pointerMove(relative_);
      } else {
        // Kept up to date while unlocked too, so that locking the cursor goes on from the last
        // position without a jump.
        relative_ = toPixels(float(e.motion.x), float(e.motion.y));
        in.pointerMove(relative_);
      }
      return true;
    case SDL_MOUSEWHEEL: {
      // Some systems report the wheel reversed ("natural" scrolling); the sign undoes that.
      float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
      in.scroll(Vec2(float(e.wheel.x), float(e.wheel.y)) * sign);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Touch coordinates are 0..1 of the window. The first finger down stands for the mouse
      // (finger 0 and the left button) until it lifts; other fingers are 1 and up.
      Vec2 p(e.tfinger.x * float(drawW_), float(drawH_) - e.tfinger.y * float(drawH_));
      bool primary = hasPrimary_ && e.tfinger.fingerId == primary_;
      if (e.type == SDL_FINGERDOWN && !hasPrimary_) {
        hasPrimary_ = true;
        primary_ = e.tfinger.fingerId;
        primary = true;
      }
      // Finger 0 is kept for the primary one. Others take the low byte of SDL's id plus 1, so an
      // id of 5 becomes finger 6.
      int finger = primary ? 0 : int(e.tfinger.fingerId & 0xff) + 1;
      if (e.type == SDL_FINGERDOWN) {
        if (primary) {
          in.pointerMove(p, 0, true);
          in.keyDown(Key::Mouse0);
        }
        in.pointerDown(p, finger, true);
      } else if (e.type == SDL_FINGERMOTION) {
        in.pointerMove(p, finger, true);
      } else {
        in.pointerUp(p, finger, true);
        if (primary) {
          in.keyUp(Key::Mouse0);
          // The next finger to go down becomes the primary one; fingers already down keep their
          // numbers.
          hasPrimary_ = false;
        }
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // In this event `which` is a device index, as openPad expects, while in the removal event it
      // is an instance id, as closePad expects.
      if (!pad_) openPad(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      closePad(e.cdevice.which);
      return true;
    case SDL_CONTROLLERAXISMOTION: {
      float v = stick(e.caxis.value);
      switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
          in.setAxis("Horizontal", v);
          in.setAxis("Pad LeftX", v);
          break;
        case SDL_CONTROLLER_AXIS_LEFTY:
          // SDL's stick y grows downwards; negated, pushing the stick up is positive.
          in.setAxis("Vertical", -v);
          in.setAxis("Pad LeftY", -v);
          break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
          in.setAxis("Mouse X", v);
          break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
          in.setAxis("Mouse Y", -v);
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
          in.setAxis("Pad LeftTrigger", v);
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
          in.setAxis("Pad RightTrigger", v);
          bool on = v > 0.5f;
          // Axis events keep coming while the trigger moves, so only crossing the halfway point
          // counts: 0.6, 0.9, 0.4 gives one press and one release.
          if (on != triggerFire_) on ? in.buttonDown("Fire") : in.buttonUp("Fire");
          triggerFire_ = on;
          break;
        }
        default:
          break;
      }
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      Uint8 b = e.cbutton.button;
      // The four face buttons are also keys, so bindings in assets/input.json can name them.
      if (b <= SDL_CONTROLLER_BUTTON_Y) {
        // SDL numbers A, B, X and Y from 0 to 3, so JoystickButton0 to 3 must follow each other in
        // Key.
        Key face = Key(int(Key::JoystickButton0) + int(b));
        down ? in.keyDown(face) : in.keyUp(face);
      }
      if (b == SDL_CONTROLLER_BUTTON_LEFTSHOULDER || b == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) {
        Key shoulder = b == SDL_CONTROLLER_BUTTON_LEFTSHOULDER ? Key::JoystickButton4 : Key::JoystickButton5;
        down ? in.keyDown(shoulder) : in.keyUp(shoulder);
      }
      // The south button presses the focused menu button and the east one goes back, beside
      // what they do in play.
      if (b == SDL_CONTROLLER_BUTTON_A) {
        down ? in.buttonDown("Jump") : in.buttonUp("Jump");
        down ? in.buttonDown("Submit") : in.buttonUp("Submit");
      } else if (b == SDL_CONTROLLER_BUTTON_X) {
        down ? in.buttonDown("Fire") : in.buttonUp("Fire");
      } else if (auto k = padKey(b)) {
        down ? in.keyDown(*k) : in.keyUp(*k);
      }
      if (b == SDL_CONTROLLER_BUTTON_B) down ? in.buttonDown("Cancel") : in.buttonUp("Cancel");
      // The direction pad picks weapons in play (its keys above) and moves the menus' focus;
      // its own key comes last, so the pad is the device the key hints follow.
      if (auto pad = dpadKey(b)) down ? in.keyDown(*pad) : in.keyUp(*pad);
      return true;
    }
    default:
      // Tells the caller that the event, such as a window event, is still its own to handle.
      return false;
  }
}

// A device sensor comes before the pad's, and the arrows serve when neither gives a reading, so a
// failed read falls through to the next source.
void SdlInput::frame(Input& in) {
  Vec3 tilt = lastTilt_;
  float data[3] = {0, 0, 0};
  // Sensors report m/s^2; the game reads g.
  if (sensor_ && SDL_SensorGetData(sensor_, data, 3) == 0) {
    tilt = Vec3(data[0], data[1], data[2]) / SDL_STANDARD_GRAVITY;
  } else if (pad_ && padSensor_ && SDL_GameControllerGetSensorData(pad_, SDL_SENSOR_ACCEL, data, 3) == 0) {
    tilt = Vec3(data[0], data[1], data[2]) / SDL_STANDARD_GRAVITY;
  } else {
    tilt = arrowTilt(left_, right_, up_, down_);
  }
  // Only a change is passed on. lastTilt_ starts at (0, 0, -1), the same as no arrow held, so
  // without a sensor nothing is sent until an arrow is pressed.
  if (tilt != lastTilt_) in.setAcceleration(tilt);
  lastTilt_ = tilt;
}

}  // namespace eng
