// What the player does this frame: keys, virtual axes and buttons, pointer, scroll and tilt.
// Devices (the platform layer, scripted tests, replays) queue events; the World samples them
// at the start of every frame, so key-down and key-up edges hold for that whole frame.
// Readers in a fixed step see each edge once, in the first fixed step that runs after the
// frame it came in: frames (60 Hz) outnumber fixed steps (50 Hz), and a press in a frame that
// runs none would otherwise never reach the robot's or the jet's fixed-step logic.
#pragma once

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"

namespace eng {

/// Keyboard keys and mouse buttons the game reads.
enum class Key : int {
  None = 0,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Space,
  Return,
  Escape,
  Backspace,
  Tab,
  Delete,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Mouse0,
  Mouse1,
  Mouse2,
  JoystickButton0,
  JoystickButton1,
  JoystickButton2,
  JoystickButton3,
  JoystickButton4,  ///< a gamepad's left shoulder button
  JoystickButton5,  ///< a gamepad's right shoulder button
  JoystickDpadUp,   ///< a gamepad's direction pad (menus move their focus with it)
  JoystickDpadDown,
  JoystickDpadLeft,
  JoystickDpadRight,
  Count
};

/// Name of a key as replays and settings write it ("Space", "W", "LeftShift", "Alpha1").
std::string_view keyName(Key k);
/// Key of a name, or nothing.
std::optional<Key> keyFromName(std::string_view name);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen (the mouse acts as finger 0).
struct Touch {
  int fingerId = 0;
  Vec2 position{0};       ///< pixels, origin bottom-left
  Vec2 deltaPosition{0};  ///< pixels since last frame
  TouchPhase phase = TouchPhase::Began;
};

/// One input event, as devices queue it and replays store it.
struct InputEvent {
  enum class Type { KeyDown, KeyUp, Axis, ButtonDown, ButtonUp, PointerDown, PointerMove, PointerUp, Scroll, Accel };
  Type type = Type::KeyDown;
  Key key = Key::None;
  std::string name;    ///< axis or button name
  float value = 0;     ///< axis value
  Vec3 vec{0};         ///< pointer position (x, y), scroll (x, y) or acceleration
  int pointer = 0;     ///< finger id
  bool touch = false;  ///< a pointer event from a finger on a touch screen (false: the mouse)
};

/// The kind of device the player used last.
enum class InputDevice { None, Keyboard, Mouse, Gamepad, Touch };

/// Per-World input state: a WorldModule (world.input()) that samples before every other module.
class Input : public WorldModule {
 public:
  /// An input state of its own (a device test); World::input() makes the World's one.
  Input();
  explicit Input(World& world);

  void onFrameStart() override;
  int order() const override { return std::numeric_limits<int>::min(); }

  // ---- reading ----
  /// Virtual axis in [-1, 1] ("Horizontal", "Vertical"): keys move it toward their target at
  /// 3 units per second of real time (full tilt in 1/3 s, back to rest as fast); a value from
  /// setAxis is taken as it is, and the larger of the two wins. "Mouse X", "Mouse Y" and
  /// "Mouse ScrollWheel" are this frame's pointer and wheel motion times 0.1 per pixel/notch,
  /// plus any setAxis value; the very first pointer sample (the pointer appearing) is no
  /// motion for "Mouse X" / "Mouse Y", though mouseDelta still reports it.
  float getAxis(std::string_view name) const;
  /// The same axis without smoothing: -1, 0 or 1 for keys.
  float getAxisRaw(std::string_view name) const;
  /// Virtual buttons "Jump" and "Fire" (held, pressed this frame, released this frame). Inside
  /// a fixed step, "pressed" and "released" mean since the last fixed step (see the top).
  bool getButton(std::string_view name) const;
  bool getButtonDown(std::string_view name) const;
  bool getButtonUp(std::string_view name) const;
  bool getKey(Key k) const { return held_[size_t(k)]; }
  bool getKeyDown(Key k) const { return inFixedStep() ? downStep_[size_t(k)] == fixedStep() : down_[size_t(k)]; }
  bool getKeyUp(Key k) const { return inFixedStep() ? upStep_[size_t(k)] == fixedStep() : up_[size_t(k)]; }
  bool getMouseButton(int b) const { return getKey(mouseKey(b)); }
  bool getMouseButtonDown(int b) const { return getKeyDown(mouseKey(b)); }
  bool getMouseButtonUp(int b) const { return getKeyUp(mouseKey(b)); }
  bool anyKey() const;
  bool anyKeyDown() const;
  /// Pointer position in pixels, origin bottom-left.
  Vec2 mousePosition() const { return mouse_; }
  /// Pointer motion this frame in pixels (moves only: a press somewhere new is no motion).
  Vec2 mouseDelta() const { return mouseDelta_; }
  Vec2 mouseScrollDelta() const { return scroll_; }
  /// Device tilt in g (x right, y up, z out of the screen); flat on a table it reads (0, 0, -1).
  Vec3 acceleration() const { return accel_; }
  int touchCount() const { return int(touches_.size()); }
  const Touch& touch(int i) const { return touches_.at(size_t(i)); }
  const std::vector<Touch>& touches() const { return touches_; }

  // ---- feeding (devices, tests, replays) ----
  void queue(const InputEvent& e);
  void keyDown(Key k);
  void keyUp(Key k);
  /// Sets an axis from a stick or a touch joystick; it holds until set again (0 releases it).
  void setAxis(const std::string& name, float value);
  void buttonDown(const std::string& name);
  void buttonUp(const std::string& name);
  /// Pointer events; `touch` marks a finger on a touch screen (the mouse otherwise).
  void pointerDown(Vec2 pos, int finger = 0, bool touch = false);
  void pointerMove(Vec2 pos, int finger = 0, bool touch = false);
  void pointerUp(Vec2 pos, int finger = 0, bool touch = false);
  void scroll(Vec2 delta);
  void setAcceleration(Vec3 g);
  /// False stops pointer motion from feeding "Mouse X" / "Mouse Y" (a touch screen, where the
  /// first finger stands for the mouse and may be steering an on-screen joystick; the look
  /// then comes from a drag zone through setAxis). True by default.
  void setPointerLook(bool on) { pointerLook_ = on; }
  bool pointerLook() const { return pointerLook_; }
  /// The device of the last key, button, pointer or stick event (a stick counts once pushed
  /// past half way; virtual buttons set by on-screen controls do not count).
  InputDevice lastDevice() const { return lastDevice_; }
  /// A finger touched the screen outside the event queue (a scripted tap on a UI element).
  void noteTouch() { lastDevice_ = InputDevice::Touch; }
  /// The left mouse button's press of this frame landed on a UI element (the UI says so):
  /// until it is let go, virtual buttons bound to it ("Fire") neither see it pressed, held
  /// nor released, so a click on a menu or HUD button never fires a weapon. getKey(Mouse0)
  /// still reads it.
  void capturePointerPress() { pointerCaptured_ = true; }
  bool pointerPressCaptured() const { return pointerCaptured_; }
  /// Releases every key, button, axis source and finger held, as events of the next frame
  /// (focus lost).
  void releaseAll();

  /// Applies the queued events: called by the World at the start of each frame.
  void sample(float dt);
  /// Called for every event applied by sample (the recorder listens here).
  void setListener(std::function<void(const InputEvent&)> fn) { listener_ = std::move(fn); }

  /// Keys that feed a virtual axis: negative and positive.
  struct AxisKeys {
    std::vector<Key> negative, positive;
  };
  /// Rebinds the keys of an axis or button (settings).
  void bindAxis(const std::string& name, AxisKeys keys) { axisKeys_[name] = std::move(keys); }
  void bindButton(const std::string& name, std::vector<Key> keys) { buttonKeys_[name] = std::move(keys); }
  /// The keys of every virtual axis and button (see InputBindings for them as data).
  const std::map<std::string, AxisKeys, std::less<>>& axisBindings() const { return axisKeys_; }
  const std::map<std::string, std::vector<Key>, std::less<>>& buttonBindings() const { return buttonKeys_; }

 private:
  static Key mouseKey(int b) { return b == 0 ? Key::Mouse0 : b == 1 ? Key::Mouse1 : Key::Mouse2; }
  bool inFixedStep() const { return world_ && world_->time().inFixedStep; }
  int fixedStep() const { return world_->time().fixedStepCount; }
  /// True when `named` (a button set by a touch control) or a key bound to `name` passes `test`.
  template <class Named, class KeyTest>
  bool button(std::string_view name, const Named& named, KeyTest test) const;
  void latchForFixedStep();
  void noteDevice(const InputEvent& e);
  void apply(const InputEvent& e);
  float keyAxis(std::string_view name) const;
  float source(std::string_view name) const;

  std::vector<InputEvent> queue_;
  std::vector<bool> held_, down_, up_;
  std::map<std::string, float, std::less<>> axisSource_;
  std::map<std::string, float, std::less<>> smoothed_;
  std::set<std::string, std::less<>> buttonsHeld_, buttonsDown_, buttonsUp_;
  // The fixed step (World time's fixedStepCount) that sees each pending edge; 0: none.
  std::vector<int> downStep_, upStep_;
  std::map<std::string, int, std::less<>> buttonDownStep_, buttonUpStep_;
  std::map<std::string, AxisKeys, std::less<>> axisKeys_;
  std::map<std::string, std::vector<Key>, std::less<>> buttonKeys_;
  Vec2 mouse_{0}, mouseDelta_{0}, mouseDeltaAcc_{0}, scroll_{0}, scrollAcc_{0};
  Vec3 accel_{0, 0, -1};
  bool pointerLook_ = true;
  Vec2 lookDelta_{0}, lookDeltaAcc_{0};  // the motion that turns views: mouseDelta_ less the first sample
  bool mouseKnown_ = false;              // a pointer sample has arrived, so mouse_ is a real position
  InputDevice lastDevice_ = InputDevice::None;
  bool pointerCaptured_ = false;
  std::vector<Touch> touches_;
  std::function<void(const InputEvent&)> listener_;
  World* world_ = nullptr;
};

}  // namespace eng
