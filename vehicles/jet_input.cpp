/*
 * Reads the mouse, gamepad, keys and fire zones for the jet. Tilt, thrust and side push are
 * pulled: PlayerControl calls the const getters when it needs a value. Fire is pushed: update()
 * turns presses and releases into calls that set or clear PlayerControl's fire flags. The one
 * piece of state built up here is whether the pointer has moved, which update() sets and
 * extraTilt() reads.
 */
#include "vehicles/jet_input.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/kit/touch_controller.h"
#include "engine/services/application.h"
#include "engine/services/screen.h"
#include "vehicles/player_control.h"

namespace game {

ENG_REGISTER(JetInput);

void JetInput::describe(eng::Describe<JetInput>& d) {
  d.field("mouseTilt", &JetInput::mouseTilt)
      .field("mouseTiltRange", &JetInput::mouseTiltRange)
      .field("mouseDeadZone", &JetInput::mouseDeadZone)
      .field("stickTiltRange", &JetInput::stickTiltRange);
}

namespace {
// Rescales what lies beyond the zone so the output starts at 0 instead of jumping: with zone 0.06,
// 0.53 gives 0.47 / 0.94 = 0.5. Callers clamp v to -1..1, so a zone of 1 returns before the
// division.
float deadZone(float v, float zone) {
  float a = std::abs(v);
  if (a <= zone) return 0;
  return std::copysign(eng::clamp01((a - zone) / (1 - zone)), v);
}
}  // namespace

void JetInput::start() { control = gameObject().get<PlayerControl>(); }

eng::Vec3 JetInput::extraTilt() const {
  const eng::Input& in = const_cast<JetInput*>(this)->world().input();
  eng::Vec3 t(0);
  t.x += eng::clamp(in.getAxis("Pad LeftX"), -1, 1) * stickTiltRange;
  t.y += eng::clamp(in.getAxis("Pad LeftY"), -1, 1) * stickTiltRange;
  if (mouseTilt && pointerMoved && !eng::Application::isMobilePlatform()) {
    float h = float(std::max(1, eng::Screen::height()));
    float w = float(std::max(1, eng::Screen::width()));
    // Both axes are divided by half the height, so equal pointer distances tilt equally. At 1920 x
    // 1080, 540 pixels right of centre is already full tilt.
    eng::Vec2 off = (in.mousePosition() - eng::Vec2(w, h) * 0.5f) / (h * 0.5f);
    // Pointer up (screen y grows upward) lifts the nose, as pulling a stick
    // back does.
    t.x += deadZone(eng::clamp(off.x, -1, 1), mouseDeadZone) * mouseTiltRange;
    t.y -= deadZone(eng::clamp(off.y, -1, 1), mouseDeadZone) * mouseTiltRange;
  }
  return t;
}

float JetInput::thrust() const {
  const eng::Input& in = const_cast<JetInput*>(this)->world().input();
  // The sources add up, so both triggers fully pressed cancel out.
  float v = in.getAxis("Thrust") + in.getAxis("Pad RightTrigger") - in.getAxis("Pad LeftTrigger");
  return eng::clamp(v, -1, 1);
}

float JetInput::side() const {
  // The touch drag pushes against its direction; the keys push the way they
  // point.
  return -const_cast<JetInput*>(this)->world().input().getAxis("Jet Side");
}

void JetInput::update() {
  const eng::Input& in = world().input();
  if (eng::magnitude(eng::Vec3(in.mouseDelta(), 0)) > 0) pointerMoved = true;
  PlayerControl* pc = control.get();
  if (!pc) return;
  // The on-screen fire zones of the touch controls.
  if (eng::TouchController* touch = pc->touchCtrl.get()) {
    // A negative index means the zone is not there, and its checks are skipped.
    int gun = touch->zone("GUN"), msl = touch->zone("MSL");
    if (gun >= 0 && touch->zoneDown(gun)) pc->EnableShootBullet();
    if (gun >= 0 && touch->zoneUp(gun)) pc->DisableShootBullet();
    if (msl >= 0 && touch->zoneDown(msl)) pc->EnableShootMissile();
    if (msl >= 0 && touch->zoneUp(msl)) pc->DisableShootMissile();
  }
  if (in.getButtonDown("Jet Gun")) pc->EnableShootBullet();
  if (in.getButtonUp("Jet Gun")) pc->DisableShootBullet();
  if (in.getButtonDown("Jet Missile")) pc->EnableShootMissile();
  if (in.getButtonUp("Jet Missile")) pc->DisableShootMissile();
}

}  // namespace game
