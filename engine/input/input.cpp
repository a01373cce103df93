/*
 * Turns a queue of device events into state that game code polls. Feeding calls only append
 * events. Once per frame sample clears the old edges, applies the queue in order, publishes the
 * summed motion, latches edges for fixed steps and then eases the key axes. That order matters,
 * since latching copies the edges just set and easing reads the held keys. Readers pick per-frame
 * flags or latched step numbers, depending on whether a fixed step is running.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace eng {
namespace {
// Indexed by the value of Key, so the order must match the enum. A key inserted there but not here
// would shift the later names, and saved bindings and replays would read as other keys.
constexpr std::array<std::string_view, size_t(Key::Count)> kKeyNames = {
    "None",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "Alpha0",
    "Alpha1",
    "Alpha2",
    "Alpha3",
    "Alpha4",
    "Alpha5",
    "Alpha6",
    "Alpha7",
    "Alpha8",
    "Alpha9",
    "Space",
    "Return",
    "Escape",
    "Backspace",
    "Tab",
    "Delete",
    "LeftShift",
    "RightShift",
    "LeftControl",
    "RightControl",
    "LeftAlt",
    "RightAlt",
    "UpArrow",
    "DownArrow",
    "LeftArrow",
    "RightArrow",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
    "Mouse0",
    "Mouse1",
    "Mouse2",
    "JoystickButton0",
    "JoystickButton1",
    "JoystickButton2",
    "JoystickButton3",
    "JoystickButton4",
    "JoystickButton5",
    "JoystickDpadUp",
    "JoystickDpadDown",
    "JoystickDpadLeft",
    "JoystickDpadRight",
};
// Keyboard axes move toward their target at this rate per second, as players expect of a
// digital stick; analogue sources are taken as they are.
constexpr float kAxisSensitivity = 3.f;
constexpr float kAxisGravity = 3.f;
constexpr float kMouseSensitivity = 0.1f;

InputEvent keyEvent(InputEvent::Type t, Key k) {
  InputEvent e;
  e.type = t;
  e.key = k;
  return e;
}

// Moves c towards t by at most d and lands on t exactly once the gap is d or less, so it can't
// swing around the target. From 0.98 towards 1 with d 0.05 it returns 1, not 1.03.
float stepTowards(float c, float t, float d) {
  if (std::abs(t - c) <= d) return t;
  return c + (t > c ? d : -d);
}
}  // namespace

std::string_view keyName(Key k) {
  size_t i = size_t(k);
  return i < kKeyNames.size() ? kKeyNames[i] : "None";
}

// Exact, case-sensitive match. "None" is in the table too and yields Key::None rather than
// nothing, so a caller that needs a real key must test for both.
std::optional<Key> keyFromName(std::string_view name) {
  for (size_t i = 0; i < kKeyNames.size(); ++i)
    if (kKeyNames[i] == name) return Key(i);
  return std::nullopt;
}

Input::Input()
    : held_(size_t(Key::Count)),
      down_(size_t(Key::Count)),
      up_(size_t(Key::Count)),
      downStep_(size_t(Key::Count)),
      upStep_(size_t(Key::Count)) {
  axisKeys_["Horizontal"] = {{Key::A, Key::LeftArrow}, {Key::D, Key::RightArrow}};
  axisKeys_["Vertical"] = {{Key::S, Key::DownArrow}, {Key::W, Key::UpArrow}};
  buttonKeys_["Jump"] = {Key::Space, Key::JoystickButton0};
  buttonKeys_["Fire"] = {Key::Mouse0, Key::LeftControl, Key::JoystickButton2};
  buttonKeys_["Submit"] = {Key::Return};
  buttonKeys_["Cancel"] = {Key::Escape};
}

Input::Input(World& world) : Input() { world_ = &world; }

// Uses unscaled time, so key axes keep easing while the game is paused or slowed. Without a World
// nothing is sampled here, and the owner calls sample itself.
void Input::onFrameStart() {
  if (world_) sample(world_->time().unscaledDeltaTime);
}

Input& World::input() { return module<Input>(); }

// Adds one unit per held key and clamps the sum. With A, LeftArrow and D held, -2 + 1 = -1, so the
// axis stays fully negative; A and D alone give 0. An unbound name gives 0.
float Input::keyAxis(std::string_view name) const {
  auto it = axisKeys_.find(name);
  if (it == axisKeys_.end()) return 0;
  float v = 0;
  for (Key k : it->second.negative)
    if (getKey(k)) v -= 1;
  for (Key k : it->second.positive)
    if (getKey(k)) v += 1;
  return clamp(v, -1.f, 1.f);
}

float Input::source(std::string_view name) const {
  auto it = axisSource_.find(name);
  return it == axisSource_.end() ? 0.f : it->second;
}

float Input::getAxisRaw(std::string_view name) const {
  const float look = pointerLook_ ? kMouseSensitivity : 0.f;
  if (name == "Mouse X") return lookDelta_.x * look + source(name);
  if (name == "Mouse Y") return lookDelta_.y * look + source(name);
  if (name == "Mouse ScrollWheel") return scroll_.y * kMouseSensitivity + source(name);
  float keys = keyAxis(name);
  if (keys != 0) return keys > 0 ? 1.f : -1.f;
  return source(name);
}

float Input::getAxis(std::string_view name) const {
  if (name == "Mouse X" || name == "Mouse Y" || name == "Mouse ScrollWheel") return getAxisRaw(name);
  // Keys (smoothed) and an analogue source (a stick or the touch joystick) can both drive
  // an axis; the one pushed further wins, so a half-tilted stick never masks a key.
  auto s = smoothed_.find(name);
  float keys = s == smoothed_.end() ? 0.f : s->second;
  float analogue = source(name);
  // Compares magnitudes but returns the signed value: keys at 0.4 and a stick at -0.7 give -0.7.
  // On a tie the keys win.
  return std::abs(keys) >= std::abs(analogue) ? keys : analogue;
}

// The three button queries differ only in the two tests they pass in. Capture hides just Mouse0;
// another key bound to the same button, such as LeftControl for "Fire", still counts.
template <class Named, class KeyTest>
bool Input::button(std::string_view name, const Named& named, KeyTest test) const {
  if (named(name)) return true;
  auto it = buttonKeys_.find(name);
  if (it != buttonKeys_.end())
    for (Key k : it->second)
      if (!(pointerCaptured_ && k == Key::Mouse0) && test(k)) return true;
  return false;
}

bool Input::getButton(std::string_view name) const {
  return button(
      name, [&](std::string_view n) { return buttonsHeld_.count(n) > 0; }, [&](Key k) { return getKey(k); });
}

bool Input::getButtonDown(std::string_view name) const {
  // Inside a fixed step the per-frame set may belong to a later frame than the press, so the step
  // number stored by latchForFixedStep decides instead. getKeyDown makes the same choice for bound
  // keys.
  auto named = [&](std::string_view n) {
    if (!inFixedStep()) return buttonsDown_.count(n) > 0;
    auto it = buttonDownStep_.find(n);
    return it != buttonDownStep_.end() && it->second == fixedStep();
  };
  return button(name, named, [&](Key k) { return getKeyDown(k); });
}

bool Input::getButtonUp(std::string_view name) const {
  auto named = [&](std::string_view n) {
    if (!inFixedStep()) return buttonsUp_.count(n) > 0;
    auto it = buttonUpStep_.find(n);
    return it != buttonUpStep_.end() && it->second == fixedStep();
  };
  return button(name, named, [&](Key k) { return getKeyUp(k); });
}

bool Input::anyKey() const {
  return std::find(held_.begin(), held_.end(), true) != held_.end() || !buttonsHeld_.empty();
}
bool Input::anyKeyDown() const {
  if (inFixedStep()) {
    const int now = fixedStep();
    auto seen = [now](const auto& kv) { return kv.second == now; };
    return std::find(downStep_.begin(), downStep_.end(), now) != downStep_.end() ||
           std::any_of(buttonDownStep_.begin(), buttonDownStep_.end(), seen);
  }
  return std::find(down_.begin(), down_.end(), true) != down_.end() || !buttonsDown_.empty();
}

// Nothing changes until the next sample: getKey right after keyDown still gives the old answer.
void Input::queue(const InputEvent& e) { queue_.push_back(e); }
void Input::keyDown(Key k) { queue(keyEvent(InputEvent::Type::KeyDown, k)); }
void Input::keyUp(Key k) { queue(keyEvent(InputEvent::Type::KeyUp, k)); }
void Input::setAxis(const std::string& name, float value) {
  InputEvent e;
  e.type = InputEvent::Type::Axis;
  e.name = name;
  e.value = value;
  queue(e);
}
void Input::buttonDown(const std::string& name) {
  InputEvent e;
  e.type = InputEvent::Type::ButtonDown;
  e.name = name;
  queue(e);
}
void Input::buttonUp(const std::string& name) {
  InputEvent e;
  e.type = InputEvent::Type::ButtonUp;
  e.name = name;
  queue(e);
}
void Input::pointerDown(Vec2 p, int f, bool touch) {
  InputEvent e;
  e.type = InputEvent::Type::PointerDown;
  e.vec = {p, 0};
  e.pointer = f;
  e.touch = touch;
  queue(e);
}
void Input::pointerMove(Vec2 p, int f, bool touch) {
  InputEvent e;
  e.type = InputEvent::Type::PointerMove;
  e.vec = {p, 0};
  e.pointer = f;
  e.touch = touch;
  queue(e);
}
void Input::pointerUp(Vec2 p, int f, bool touch) {
  InputEvent e;
  e.type = InputEvent::Type::PointerUp;
  e.vec = {p, 0};
  e.pointer = f;
  e.touch = touch;
  queue(e);
}
void Input::scroll(Vec2 d) {
  InputEvent e;
  e.type = InputEvent::Type::Scroll;
  e.vec = {d, 0};
  queue(e);
}
void Input::setAcceleration(Vec3 g) {
  InputEvent e;
  e.type = InputEvent::Type::Accel;
  e.vec = g;
  queue(e);
}

// Works from the applied state and only queues events. The left button may get both a KeyUp and a
// PointerUp; apply ignores the second because the key is no longer held, which leaves one release
// edge.
void Input::releaseAll() {
  for (size_t i = 0; i < held_.size(); ++i)
    if (held_[i]) queue(keyEvent(InputEvent::Type::KeyUp, Key(i)));
  for (auto& b : std::set<std::string, std::less<>>(buttonsHeld_)) buttonUp(b);
  for (auto& [name, v] : axisSource_)
    if (v != 0) setAxis(name, 0);
  for (auto& t : touches_)
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) pointerUp(t.position, t.fingerId);
}

// Edges are set only when the held state changes, so repeated KeyDown events from a held key give
// one press. A press and release in the same batch leave the key up but both edges set, so a tap
// shorter than a frame still shows.
void Input::apply(const InputEvent& e) {
  using T = InputEvent::Type;
  size_t k = size_t(e.key);
  noteDevice(e);
  switch (e.type) {
    case T::KeyDown:
      if (k > 0 && k < held_.size() && !held_[k]) held_[k] = down_[k] = true;
      break;
    case T::KeyUp:
      if (k > 0 && k < held_.size() && held_[k]) held_[k] = false, up_[k] = true;
      break;
    case T::Axis:
      axisSource_[e.name] = clamp(e.value, -1.f, 1.f);
      break;
    case T::ButtonDown:
      if (buttonsHeld_.insert(e.name).second) buttonsDown_.insert(e.name);
      break;
    case T::ButtonUp:
      if (buttonsHeld_.erase(e.name)) buttonsUp_.insert(e.name);
      break;
    case T::PointerDown:
    case T::PointerMove:
    case T::PointerUp: {
      Vec2 p{e.vec.x, e.vec.y};
      if (e.pointer == 0) {
        // A finger landing somewhere is not motion: only moves (and a lift after one) count
        // toward "Mouse X"/"Mouse Y", so a tap on a button never jerks the camera.
        // The first sample only says where the pointer is (a window opening under the cursor
        // reports it as a move from the corner): it may hover a button, but it turns no view.
        if (e.type != T::PointerDown) {
          // With mouse_ still at the origin, a first move to (400, 300) adds (400, 300) to the
          // plain delta and nothing to the look delta.
          mouseDeltaAcc_ += p - mouse_;
          if (mouseKnown_) lookDeltaAcc_ += p - mouse_;
        }
        mouse_ = p;
        mouseKnown_ = true;
        if (e.type == T::PointerDown && !held_[size_t(Key::Mouse0)])
          held_[size_t(Key::Mouse0)] = down_[size_t(Key::Mouse0)] = true;
        if (e.type == T::PointerUp && held_[size_t(Key::Mouse0)])
          held_[size_t(Key::Mouse0)] = false, up_[size_t(Key::Mouse0)] = true;
      }
      auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.pointer; });
      if (e.type == T::PointerDown) {
        if (it == touches_.end()) touches_.push_back({e.pointer, p, {0, 0}, TouchPhase::Began});
      } else if (it != touches_.end()) {
        it->deltaPosition += p - it->position;
        it->position = p;
        // Began outlasts moves in the same frame, so readers get to see the start. A lift replaces
        // it, and the ended touch stays listed until the next sample removes it.
        it->phase = e.type == T::PointerUp ? TouchPhase::Ended
                                           : (it->phase == TouchPhase::Began ? TouchPhase::Began : TouchPhase::Moved);
      }
      break;
    }
    case T::Scroll:
      scrollAcc_ += Vec2{e.vec.x, e.vec.y};
      break;
    case T::Accel:
      accel_ = e.vec;
      break;
  }
}

void Input::sample(float dt) {
  // A press the UI took ends with its release, which the frame before has hidden too.
  if (pointerCaptured_ && !held_[size_t(Key::Mouse0)]) pointerCaptured_ = false;
  std::fill(down_.begin(), down_.end(), false);
  std::fill(up_.begin(), up_.end(), false);
  buttonsDown_.clear();
  buttonsUp_.clear();
  // Fingers that ended last frame are gone; the rest are stationary until they move.
  touches_.erase(
      std::remove_if(touches_.begin(), touches_.end(),
                     [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
      touches_.end());
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
  mouseDeltaAcc_ = {0, 0};
  lookDeltaAcc_ = {0, 0};
  scrollAcc_ = {0, 0};
  std::vector<InputEvent> events;
  // Emptying the queue before the loop means an event queued by the listener waits for the next
  // frame instead of growing the vector being walked.
  events.swap(queue_);
  for (auto& e : events) {
    apply(e);
    if (listener_) listener_(e);
  }
  mouseDelta_ = mouseDeltaAcc_;
  lookDelta_ = lookDeltaAcc_;
  scroll_ = scrollAcc_;
  latchForFixedStep();
  for (auto& [name, keys] : axisKeys_) {
    float target = keyAxis(name);
    float& s = smoothed_[name];
    // Reversing snaps through zero, so turning around does not first drift back to centre.
    if (target != 0 && s != 0 && (target > 0) != (s > 0)) s = 0;
    // At a dt of 1/60 the step is 0.05, so full tilt takes 20 frames. A reversal from 0.6 to a
    // target of -1 restarts at 0 and gives -0.05 this frame.
    s = stepTowards(s, target, (target == 0 ? kAxisGravity : kAxisSensitivity) * dt);
  }
}

// Runs before the held-state checks in apply, so even a repeated KeyDown counts as use. Releases
// and tilt fall to the default case and leave the device as it was.
void Input::noteDevice(const InputEvent& e) {
  using T = InputEvent::Type;
  switch (e.type) {
    case T::KeyDown:
      // These range tests rely on the joystick keys and the mouse keys each being contiguous in
      // Key.
      if (e.key >= Key::JoystickButton0 && e.key <= Key::JoystickDpadRight)
        lastDevice_ = InputDevice::Gamepad;
      else if (e.key >= Key::Mouse0 && e.key <= Key::Mouse2)
        lastDevice_ = e.touch ? InputDevice::Touch : InputDevice::Mouse;
      else if (e.key != Key::None)
        lastDevice_ = InputDevice::Keyboard;
      break;
    case T::PointerDown:
    case T::PointerMove:
      lastDevice_ = e.touch ? InputDevice::Touch : InputDevice::Mouse;
      break;
    case T::Axis:
      // The pad's sticks are named apart from the axes an on-screen joystick feeds.
      if (e.name.rfind("Pad ", 0) == 0 && std::abs(e.value) > 0.5f) lastDevice_ = InputDevice::Gamepad;
      break;
    case T::Scroll:
      lastDevice_ = InputDevice::Mouse;
      break;
    default:
      break;
  }
}

// Stamps each edge with the number of the fixed step that should see it. With fixedStepCount at 7
// a press is stamped 8. If no step runs this frame, the next frame still computes 8 and keeps the
// stamp; once step 8 has run, next is 9 and the stamp is dropped. This relies on fixedStepCount
// reading 8 while that step runs.
void Input::latchForFixedStep() {
  if (!world_) return;
  // An edge waits for the next fixed step that runs; one already seen by a fixed step is
  // over. While game time is frozen no fixed step runs, and what is pressed then (a pause
  // menu's resume, a panel's close) belongs to the menus: it is not kept for the game.
  const int next = world_->time().fixedStepCount + 1;
  // Freezing also discards edges still waiting from before the pause.
  const bool frozen = world_->time().timeScale <= 0;
  for (size_t k = 0; k < downStep_.size(); ++k) {
    if (frozen || downStep_[k] < next) downStep_[k] = 0;
    if (frozen || upStep_[k] < next) upStep_[k] = 0;
    if (!frozen && down_[k]) downStep_[k] = next;
    if (!frozen && up_[k]) upStep_[k] = next;
  }
  auto latch = [&](std::map<std::string, int, std::less<>>& steps, const std::set<std::string, std::less<>>& edges) {
    std::erase_if(steps, [&](const auto& kv) { return frozen || kv.second < next; });
    if (!frozen)
      for (const std::string& n : edges) steps[n] = next;
  };
  latch(buttonDownStep_, buttonsDown_);
  latch(buttonUpStep_, buttonsUp_);
}

}  // namespace eng
