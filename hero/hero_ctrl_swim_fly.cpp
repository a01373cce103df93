// Swimming, flying and floating of HeroCtrl, and the robot's trigger callbacks: water volumes
// put the robot into Swim (floating a fixed depth below the surface and swimming where the
// camera looks); the flight toggles ask the ground routine for a take-off into Fly and for a
// landing; both states tilt the body toward the camera's pitch after animation. The same
// trigger entry collects a rescued person at a "Pick" object and delivers them at "Drop".
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/kit/minimap_marker.h"
#include "engine/kit/ref_helpers.h"
#include "engine/physics/collider.h"
#include "hero/hero_animator_names.h"
#include "hero/hero_ctrl.h"
#include "state/level_manager.h"

namespace game {

namespace {

// Object names and tags of the level content this file reads.
constexpr const char* kWaterTrigger = "WaterTrigger";
constexpr const char* kPickTag = "Pick";
constexpr const char* kDropTag = "Drop";
constexpr const char* kRescueTag = "Rescue";

constexpr float kTurnDegreesPerSecond = 55;  // turn at full look input in water and in flight
constexpr float kEntrySinkSpeed = 5;         // downward speed on entering water, m/s
constexpr float kLiftOffDelay = 0.6f;        // push on the ground in flight before the hop, s
constexpr float kLiftOffSpeed = 22;          // upward speed the hop blends toward, m/s

eng::Vec3 safeNormalized(eng::Vec3 v) {
  const float m = eng::magnitude(v);
  return m > 1e-6f ? v / m : eng::Vec3(0);
}

// A marker on the collected object goes at once, so the map no longer shows it this frame.
void dropMarker(eng::World& world, eng::GameObject& go) {
  if (eng::MinimapMarker* m = go.get<eng::MinimapMarker>()) world.destroyImmediate(*m);
}

}  // namespace

// ---- flight toggles ----

void HeroCtrl::FlyStart() {
  bool f;
  if (tooggle) {
    tooggle = false;
    f = false;
  } else {
    tooggle = true;
    count = 0;
    f = true;
  }
  isflystart = f;
  isflyend = !f;
  isflying = !f;
  isflingover = f;
}

void HeroCtrl::flyend() {
  isflystart = false;
  isflyend = true;
  isflying = true;
  isflingover = false;
}

// ---- swimming ----

void HeroCtrl::Floating(float distToSurf, eng::Vec3 liftVec) {
  if (!rb) return;
  const eng::Vec3 target = distToSurf > offsetToSurf ? liftVec : -liftVec;
  rb->setVelocity(eng::lerp(rb->velocity(), target, 2 * world().time().deltaTime));
}

void HeroCtrl::_Swim() {
  if (!rb) return;
  eng::Transform& t = transform();
  const float dt = world().time().deltaTime;
  const float d = distY - t.position().y;
  Floating(d, liftVector);
  a->setFloat(robot_anim::param::WaterLevel, d);
  rb->setDrag(waterDrag);
  if (mX != 0) t.rotate(eng::Vec3(0, 1, 0), mX * dt * diveRotSpeed * kTurnDegreesPerSecond, eng::Space::Self);
  if (h == 0 && v == 0) return;
  if (d >= offsetToSurf) {
    const eng::Vec3 look = cam ? cam->transform().forward() : t.forward();
    rb->setVelocity(safeNormalized(t.right() * h + look * v) * swimSpeed);
  } else if (grounded) {
    rb->setVelocity(safeNormalized(t.right() * h + t.forward() * v) * swimSpeed);
  } else {
    Floating(d, t.right() * h + t.forward() * v + liftVector);
  }
}

// ---- flying ----

void HeroCtrl::_Fly() {
  if (!rb) return;
  eng::Transform& t = transform();
  const float dt = world().time().deltaTime;
  rb->setDrag(flyDrag);
  eng::log("infly");
  if (mX != 0) t.rotate(eng::Vec3(0, 1, 0), mX * dt * diveRotSpeed * kTurnDegreesPerSecond, eng::Space::Self);

  if (grounded) {
    isflystart = false;
    isflyend = true;
    isflying = true;
    if (counter++ == 4) {
      counter = 0;
      isflingover = false;
    }
  }
  if ((grounded || isflyend) && !isflingover) {
    isflingover = true;
    eng::log("flyoff");
    rb->setUseGravity(true);
    if (animCtrl.baseC) {
      rb->setDrag(baseDrag);
      SwitchController(animCtrl.baseC);
      baseState = BaseState::Base;
    }
  }

  if (h == 0 && v == 0) return;
  const eng::Vec3 look = cam ? cam->transform().forward() : t.forward();
  const eng::Vec3 dir = t.right() * h + look * v;
  if (!grounded) {
    rb->setVelocity(safeNormalized(dir) * flySpeed);
    return;
  }
  groundTime += dt;
  if (groundTime > kLiftOffDelay) {
    rb->setVelocity(eng::lerp(eng::Vec3(0), eng::Vec3(0, 1, 0) * kLiftOffSpeed, groundTime));
    groundTime = 0;
  }
}

// ---- dive tilt ----

void HeroCtrl::DiveRotation(float speed) {
  eng::Transform& t = transform();
  const eng::Vec3 look = cam ? cam->transform().forward() : t.forward();
  float e = std::abs(eng::angle(look, t.up()));
  e = e < 150 ? e - 90 : 140;
  const float target = grounded ? 0.f : e;
  curAngle = eng::lerp(curAngle, target, world().time().deltaTime * speed);
  // The root bone's own axes follow the rig (its y is the robot's up), so the pitch is taken
  // about the robot's right axis: a camera looking down dives the body head first.
  if (curAngle > 5 && rootBone) rootBone->rotate(t.right(), curAngle, eng::Space::World);
}

// ---- triggers: the rescue and the water ----

void HeroCtrl::RescueAndWaterEnter(eng::Collider& other) {
  eng::GameObject& go = other.gameObject();
  eng::World& w = world();
  const auto taken = [&] { return std::find(rescueTaken.begin(), rescueTaken.end(), go.id()) != rescueTaken.end(); };

  if (go.tag == kPickTag && !taken()) {
    rescueTaken.push_back(go.id());
    eng::setActive(carSwap, false);
    w.destroy(go);
    eng::GameObject* rescue = w.findWithTag(kRescueTag);
    if (rescue && rescue->transform().childCount() > 1)
      rescue->transform().child(1)->gameObject().setActive(true);
    else
      eng::log("Rescue pickup: no object tagged \"Rescue\" with a drop-off child (index 1); nothing to show");
    dropMarker(w, go);
    eng::setActive(InjuredCivilian, true);
    carrying = true;
  }

  // A drop-off delivers only while someone is carried (a second report finds no one).
  if (go.tag == kDropTag) {
    if (!carrying) {
      eng::log("Rescue drop-off reached with no one carried: it stays for later");
    } else {
      w.destroy(go);
      dropMarker(w, go);
      eng::setActive(InjuredCivilian, false);
      carrying = false;
      if (LevelManager* lm = w.findObjectOfType<LevelManager>()) {
        lm->Objectives -= 1;
        lm->OnLevelCheck();
      } else {
        eng::log("Rescue drop-off: no LevelManager in the scene; the delivery counts for nothing");
      }
    }
  }

  if (go.name != kWaterTrigger) return;
  // Every collider of the robot reports the volume; it is entered once.
  if (!water.enter(other)) return;
  if (!canSwim || baseState == BaseState::PhysX) return;
  distY = water.surface();
  if (baseState == BaseState::Swim) return;  // already swimming in an overlapping volume
  if (rb) {
    rb->setUseGravity(false);
    rb->setVelocity(eng::Vec3(0, -1, 0) * kEntrySinkSpeed);
  }
  if (animCtrl.swim) {
    SwitchController(animCtrl.swim);
    startSequence(JustHolster());
    baseState = BaseState::Swim;
  }
}

void HeroCtrl::WaterExit(eng::Collider& other) {
  if (other.gameObject().name != kWaterTrigger) return;
  if (!water.exit(other)) return;
  if (!canSwim || baseState == BaseState::PhysX) return;
  if (!water.empty()) {
    distY = water.surface();  // still in another volume: float at its surface
    return;
  }
  distY = 0;
  if (rb) rb->setUseGravity(true);
  if (animCtrl.baseC) {
    if (rb) rb->setDrag(baseDrag);
    SwitchController(animCtrl.baseC);
    baseState = BaseState::Base;
  }
}

}  // namespace game
