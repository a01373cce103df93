/*
 * Turns the frame's touches into a stick vector, a drag amount and a press state per zone. Once a
 * finger lands on the stick or a zone it owns it until it lifts or vanishes from the touch list,
 * wherever it moves meanwhile. update() does this work and passes the stick to Input; getAxis, the
 * zone queries and draw() read what it left, so they show the state of the latest update.
 */
#include "engine/kit/touch_controller.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/kit/touch_controls_switch.h"
#include "engine/services/screen.h"
#include "engine/ui/gui.h"

namespace eng {

void TouchZone::describe(Describe<TouchZone>& d) {
  d.field("name", &TouchZone::name)
      .field("area", &TouchZone::area)
      .field("drag", &TouchZone::drag)
      .field("color", &TouchZone::color)
      .field("texture", &TouchZone::texture);
}

// Input's y grows upwards and the layout's grows downwards, hence the flip: on a screen 1000 high,
// y = 250 becomes 0.75.
Vec2 TouchController::toScreenFraction(Vec2 p) const {
  float w = float(Screen::width()), h = float(Screen::height());
  return {p.x / w, (h - p.y) / h};
}

// Input is told when the value differs from the last one sent, so a resting stick does not keep
// overwriting axes that something else has set.
void TouchController::setStick(Vec2 v) {
  stick_ = v;
  if (!feedInputAxes || v == fed_) return;
  fed_ = v;
  world().input().setAxis("Horizontal", v.x);
  world().input().setAxis("Vertical", v.y);
}

void TouchController::update() {
  // state_ runs parallel to zones by index. Resizing here follows changes to the public list, and
  // new entries start with no finger.
  state_.resize(zones.size());
  for (auto& z : state_) z.down = z.up = false;
  drag_ = {0, 0};
  float w = float(Screen::width()), h = float(Screen::height());
  // At least one pixel, because the stick offset is divided by it.
  float radiusPx = std::max(1.f, stickRadius * h);
  Vec2 stickPx{stickCentre.x * w, stickCentre.y * h};
  Vec2 stick = stick_;
  bool stickSeen = false;

  for (const Touch& t : world().input().touches()) {
    Vec2 f = toScreenFraction(t.position);
    Vec2 px{f.x * w, f.y * h};
    bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    bool owned = t.fingerId == stickFinger_;
    for (auto& z : state_) owned |= z.finger == t.fingerId;
    // The catch area is wider than the drawn stick: with a radius of 120 pixels, a finger landing
    // up to 180 away still takes it.
    if (!owned && t.phase == TouchPhase::Began) {
      // A new finger takes the stick when it lands near it, otherwise the first zone under it.
      if (stickFinger_ < 0 && glm::length(px - stickPx) <= radiusPx * 1.5f) {
        stickFinger_ = t.fingerId;
      } else {
        // A zone already held is skipped, so where zones overlap a second finger can take the next
        // one in the list.
        for (size_t i = 0; i < zones.size(); ++i)
          if (state_[i].finger < 0 && zones[i].area.contains(f)) {
            state_[i].finger = t.fingerId;
            state_[i].down = true;
            break;
          }
      }
    } else if (!owned && ended) {
      // Down and up within one frame: a tap on a zone.
      for (size_t i = 0; i < zones.size(); ++i)
        if (zones[i].area.contains(f)) {
          state_[i].down = state_[i].up = true;
          break;
        }
    }
    if (t.fingerId == stickFinger_) {
      stickSeen = true;
      // With a radius of 120, a finger 60 pixels to the right gives 0.5 and one 240 to the right
      // is cut to 1. Travel is not rescaled past the dead zone: at 0.1, the output jumps from 0 to
      // 0.1 at its edge.
      Vec2 d = (px - stickPx) / radiusPx;
      d.y = -d.y;  // screen y grows downwards; the stick's up is positive
      float len = glm::length(d);
      if (len > 1) d /= len;
      stick = len < deadZone ? Vec2{0, 0} : d;
      if (ended) stickFinger_ = -1, stick = {0, 0};
    }
    // Matched by owner, not position, so a finger that slid out of its zone still drags and
    // releases it.
    for (size_t i = 0; i < zones.size(); ++i) {
      if (state_[i].finger != t.fingerId) continue;
      if (zones[i].drag) drag_ += Vec2{t.deltaPosition.x, t.deltaPosition.y} * dragSensitivity;
      if (ended) state_[i].finger = -1, state_[i].up = true;
    }
  }
  // A finger can leave the list without an ended phase being seen; without this the stick would
  // stay deflected and accept no new finger.
  if (!stickSeen && stickFinger_ >= 0) stickFinger_ = -1, stick = {0, 0};
  for (auto& z : state_) {
    bool seen = false;
    for (const Touch& t : world().input().touches()) seen |= t.fingerId == z.finger;
    if (z.finger >= 0 && !seen) z.finger = -1, z.up = true;
  }
  setStick(stick);
}

// No update follows while disabled, so fingers are let go here and a zero stick is sent, lest
// Input hold the last deflection.
void TouchController::onDisable() {
  stickFinger_ = -1;
  for (auto& z : state_) z = {};
  drag_ = {0, 0};
  setStick({0, 0});
}

float TouchController::getAxis(std::string_view name) const {
  if (name == "Horizontal") return stick_.x;
  if (name == "Vertical") return stick_.y;
  if (name == "Mouse X") return drag_.x;
  if (name == "Mouse Y") return drag_.y;
  return 0;
}

int TouchController::zone(std::string_view name) const {
  for (size_t i = 0; i < zones.size(); ++i)
    if (zones[i].name == name) return int(i);
  return -1;
}

// The bounds test covers the -1 that zone() gives for an unknown name, and zones added since the
// last update.
bool TouchController::zonePressed(int i) const {
  return i >= 0 && size_t(i) < state_.size() && state_[size_t(i)].finger >= 0;
}
bool TouchController::zoneDown(int i) const { return i >= 0 && size_t(i) < state_.size() && state_[size_t(i)].down; }
bool TouchController::zoneUp(int i) const { return i >= 0 && size_t(i) < state_.size() && state_[size_t(i)].up; }

void TouchController::draw() {
  if (auto* sw = world().findObjectOfType<TouchControlsSwitch>(); sw && !sw->shown()) return;
  Gui& gui = Gui::of(world());
  float w = float(Screen::width()), h = float(Screen::height());
  for (size_t i = 0; i < zones.size(); ++i) {
    const TouchZone& z = zones[i];
    Rect r{z.area.x * w, z.area.y * h, z.area.width * w, z.area.height * h};
    Color c = z.color;
    if (zonePressed(int(i))) c.a = std::min(1.f, c.a * 2);
    Color keep = gui.color;
    gui.color = c;
    if (!z.texture.path.empty())
      gui.drawTexture(r, z.texture);
    else
      gui.drawRect(r, {1, 1, 1, 1});
    gui.color = keep;
    if (!z.name.empty()) gui.label(r, z.name, 16, TextAnchor::MiddleCenter);
  }
  float radius = stickRadius * h;
  Vec2 c{stickCentre.x * w, stickCentre.y * h};
  Rect base{c.x - radius, c.y - radius, radius * 2, radius * 2};
  // The stick's up is positive, so y is subtracted; its length is at most 1, which keeps the
  // knob's centre within the base.
  Vec2 k{c.x + stick_.x * radius, c.y - stick_.y * radius};
  Rect knob{k.x - radius * 0.4f, k.y - radius * 0.4f, radius * 0.8f, radius * 0.8f};
  Color keep = gui.color;
  gui.color = stickColor;
  if (!stickBase.path.empty())
    gui.drawTexture(base, stickBase);
  else
    gui.drawRect(base, {1, 1, 1, 1});
  if (!stickKnob.path.empty())
    gui.drawTexture(knob, stickKnob);
  else
    gui.drawRect(knob, {1, 1, 1, 1});
  gui.color = keep;
}

void TouchController::onGUI() {
  if (drawItself) draw();
}

void TouchController::describe(Describe<TouchController>& d) {
  d.field("stickCentre", &TouchController::stickCentre)
      .field("stickRadius", &TouchController::stickRadius)
      .field("deadZone", &TouchController::deadZone)
      .field("dragSensitivity", &TouchController::dragSensitivity)
      .field("zones", &TouchController::zones)
      .field("feedInputAxes", &TouchController::feedInputAxes)
      .field("drawItself", &TouchController::drawItself)
      .field("stickColor", &TouchController::stickColor)
      .field("stickBase", &TouchController::stickBase)
      .field("stickKnob", &TouchController::stickKnob);
}

ENG_REGISTER(TouchController);

}  // namespace eng
