// Wall run and double-tap dodges of HeroCtrl: the wall-ahead check on the ground (low obstacle
// or high wall just in front), the short wall run along a wall on the left or right or up a
// wall ahead while airborne, its cool-down, and the double-tap watchers that turn a quick
// second press of W, S, A or D into a dodge.
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "hero/hero_animator_names.h"
#include "hero/hero_ctrl.h"

namespace game {

using namespace robot_anim;

void HeroCtrl::WallGround() {
  if (v < 0.5f) {
    a->setBool(param::WallLow, false);
    a->setBool(param::WallHigh, false);
    return;
  }
  const eng::Transform& t = transform();
  const float r = col ? col->radius() : 0.5f;
  eng::Physics& ph = eng::Physics::of(world());
  const bool high = ph.raycast(t.position() + t.up() * 1.4f, t.forward(), r * 1.6f, uint32_t(wallRunLayers));
  const bool low = ph.raycast(t.position() + t.up() * 1.f, t.forward(), r * 1.5f, uint32_t(wallRunLayers));
  if (doJumpDown) a->setInt(param::RandomM, world().random().range(0, 3));
  a->setBool(param::WallLow, low && !high);
  a->setBool(param::WallHigh, high);
}

void HeroCtrl::WallRun() {
  if (!canWallRun || v < 0.2f) return;
  const eng::Transform& t = transform();
  const float len = (col ? col->radius() : 0.5f) + 0.2f;
  const eng::Vec3 o = t.position() + t.up() * 1.f;
  eng::Physics& ph = eng::Physics::of(world());
  const bool left = ph.raycast(o, -t.right() + t.forward() / 4.f, len, uint32_t(wallRunLayers));
  const bool right = ph.raycast(o, t.right() + t.forward() / 4.f, len, uint32_t(wallRunLayers));
  const bool front = ph.raycast(o, t.forward(), len, uint32_t(wallRunLayers));
  if (a->isInTransition(0) || (rb && rb->isKinematic())) return;
  const eng::AnimatorStateInfo cur = a->currentState(0);
  if (left || right) {
    if (rb) rb->setVelocity(t.forward() * std::abs(v) + t.up() * 3.f);
    if (!cur.isName(left ? state::RunL : state::RunR)) {
      a->setBool(left ? param::WallRunL : param::WallRunR, true);
      startSequence(WallRunCoolDown(3));
    }
    if (doJumpDown) a->setBool(param::Jump, true);
  } else if (front) {
    if (rb) rb->setVelocity(t.forward() * 0.5f);
    if (!cur.isName(state::RunUp)) {
      a->setBool(param::WallRunUp, true);
      startSequence(WallRunCoolDown(3));
    }
    if (doJumpDown) a->setBool(param::Jump, true);
  }
  a->setBool(param::WallRunL, left);
  a->setBool(param::WallRunR, right);
  a->setBool(param::WallRunUp, front);
}

eng::Sequence HeroCtrl::WallRunCoolDown(float sec) {
  canWallRun = true;
  co_await eng::wait(sec * 0.25f);
  canWallRun = false;
  if (a) {
    a->setBool(param::WallRunL, false);
    a->setBool(param::WallRunR, false);
    a->setBool(param::WallRunUp, false);
  }
  co_await eng::wait(sec);
  canWallRun = true;
}

eng::Sequence HeroCtrl::DoubleTap(float tapSpeed, float coolDown) {
  isDoubleTap = true;
  eng::SequenceHandle watcher;
  if (doFwd && !is2Fwd)
    watcher = startSequence(DoubleForward(tapSpeed, coolDown));
  else if (doBack && !is2Back)
    watcher = startSequence(DoubleBack(tapSpeed, coolDown));
  else if (doLeft && !is2Left)
    watcher = startSequence(DoubleLeft(tapSpeed, coolDown));
  else if (doRight && !is2Right)
    watcher = startSequence(DoubleRight(tapSpeed, coolDown));
  else {
    isDoubleTap = false;
    co_return;
  }
  co_await watcher;
  isDoubleTap = false;
}

namespace {

// One direction watcher: after the first press, a second press of the same key while the
// counter runs requests the dodge; the flag of the watcher stays set through the cool-down.
eng::Sequence watchDirection(HeroCtrl& c, bool HeroCtrl::*busy, bool HeroCtrl::*key, Name evade, float dTapSpeed,
                             float coolDown) {
  c.*busy = true;
  float t = 0;
  co_await eng::wait(0.1);
  while (t < dTapSpeed) {
    t += c.world().time().deltaTime;
    co_await eng::wait(0.01);
    if (c.*key) {
      if (c.a) c.a->setBool(evade, true);
      co_await eng::wait(coolDown);
      c.*busy = false;
      co_return;
    }
  }
  c.*busy = false;
}

}  // namespace

eng::Sequence HeroCtrl::DoubleForward(float dTapSpeed, float coolDown) {
  return watchDirection(*this, &HeroCtrl::is2Fwd, &HeroCtrl::doFwd, param::Evade_F, dTapSpeed, coolDown);
}
eng::Sequence HeroCtrl::DoubleBack(float dTapSpeed, float coolDown) {
  return watchDirection(*this, &HeroCtrl::is2Back, &HeroCtrl::doBack, param::Evade_B, dTapSpeed, coolDown);
}
eng::Sequence HeroCtrl::DoubleLeft(float dTapSpeed, float coolDown) {
  return watchDirection(*this, &HeroCtrl::is2Left, &HeroCtrl::doLeft, param::Evade_L, dTapSpeed, coolDown);
}
eng::Sequence HeroCtrl::DoubleRight(float dTapSpeed, float coolDown) {
  return watchDirection(*this, &HeroCtrl::is2Right, &HeroCtrl::doRight, param::Evade_R, dTapSpeed, coolDown);
}

}  // namespace game
