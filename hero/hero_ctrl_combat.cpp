// Combat and weapon switching of HeroCtrl: cycling the selected weapon (Q), drawing and
// holstering with delayed swaps of the hand and holster models, the armed routine (state
// Combat) with its attack combos, and the holster-only sequence run on entering climbing,
// swimming, flying and the ragdoll.
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/mesh_renderer.h"
#include "hero/hero_animator_names.h"
#include "hero/hero_ctrl.h"

namespace game {

using namespace robot_anim;

namespace {

// Animator flag of a weapon and the seconds from the start of its draw or holster animation until
// the hand and holster models swap.
struct WeaponInfo {
  Name boolName;
  float drawDelay, holsterDelay;
};

// None yields an empty name and zero delays, so callers test for None before they use the result
// as an animator parameter.
WeaponInfo info(WeaponState w) {
  switch (w) {
    case WeaponState::Sword:
      return {param::Sword, 0.3f, 0.3f};
    case WeaponState::Bow:
      return {param::Bow, 0.3f, 0.6f};
    case WeaponState::Rifle:
      return {param::Rifle, 0.3f, 0.9f};
    case WeaponState::Pistol:
      return {param::Pistol, 0.2f, 0.6f};
    case WeaponState::None:
      break;
  }
  return {{}, 0, 0};
}

// Models are shown and hidden by their rendering only; the objects stay active.
void show(const eng::Ref<eng::GameObject>& model, bool on) {
  // Lets callers pass the result of HandModel or HolsterModel unchecked: None and unassigned slots
  // come back empty.
  if (!model) return;
  for (eng::MeshRenderer* r : model->getAllInChildren<eng::MeshRenderer>(true)) r->setEnabled(on);
}

}  // namespace

eng::Ref<eng::GameObject> HeroCtrl::HandModel(WeaponState w) const {
  switch (w) {
    case WeaponState::Sword:
      return weapons.sword_Hand;
    case WeaponState::Bow:
      return weapons.bow_Hand;
    case WeaponState::Rifle:
      return weapons.rifle_Hand;
    case WeaponState::Pistol:
      return weapons.pistol_Hand;
    case WeaponState::None:
      break;
  }
  return {};
}

eng::Ref<eng::GameObject> HeroCtrl::HolsterModel(WeaponState w) const {
  switch (w) {
    case WeaponState::Sword:
      return weapons.sword_Holster;
    case WeaponState::Bow:
      return weapons.bow_Holster;
    case WeaponState::Rifle:
      return weapons.rifle_Holster;
    case WeaponState::Pistol:
      return weapons.pistol_Holster;
    case WeaponState::None:
      break;
  }
  return {};
}

// Raises the selection by one, then walks the weapons in order and skips those without a holster
// model. With Sword selected and no bow holster, the value goes to Bow, is raised again in the Bow
// pass, and the Rifle pass accepts it. This relies on the enumerators running in the order of the
// list, Pistol last.
eng::Sequence HeroCtrl::NextWeapon() {
  if (baseState != BaseState::Base) co_return;
  canNextWeapon = false;
  weaponState = WeaponState(int32_t(weaponState) + 1);
  for (WeaponState w : {WeaponState::Sword, WeaponState::Bow, WeaponState::Rifle, WeaponState::Pistol}) {
    if (weaponState != w) continue;
    if (!HolsterModel(w)) {
      weaponState = WeaponState(int32_t(weaponState) + 1);
      continue;
    }
    // A newly selected weapon starts in its holster, with the hand models and the other holsters
    // hidden. It reaches the hand only through DrawWeapon.
    for (WeaponState o : {WeaponState::Sword, WeaponState::Bow, WeaponState::Rifle, WeaponState::Pistol}) {
      show(HandModel(o), false);
      show(HolsterModel(o), o == w);
    }
    show(weapons.bow_Quiver, w == WeaponState::Bow);
  }
  // Stepping past Pistol, by the first increment or by a skip, wraps to empty hands and hides the
  // models of all four weapons.
  if (int32_t(weaponState) > int32_t(WeaponState::Pistol)) {
    weaponState = WeaponState::None;
    for (WeaponState o : {WeaponState::Sword, WeaponState::Bow, WeaponState::Rifle, WeaponState::Pistol}) {
      show(HandModel(o), false);
      show(HolsterModel(o), false);
    }
    show(weapons.bow_Quiver, false);
  }
  // _Base starts this sequence only while canNextWeapon is set, so the key cannot cycle again for
  // 0.3 s.
  co_await eng::wait(0.3);
  canNextWeapon = true;
}

// Swaps the models after sec, then keeps canDrawHolster down for two more seconds: drawing the
// sword blocks the command for 0.3 + 2.0 = 2.3 s. Both references are taken by value, so the
// coroutine holds its own copies across the waits.
eng::Sequence HeroCtrl::DrawHolster(float sec, eng::Ref<eng::GameObject> on, eng::Ref<eng::GameObject> off) {
  canDrawHolster = false;
  co_await eng::wait(sec);
  show(on, true);
  show(off, false);
  co_await eng::wait(2.0);
  canDrawHolster = true;
}

// Leaves baseState alone, since callers enter a state of their own. The animator flag falls only
// after DrawHolster has finished, cool-down included: for the bow 0.6 + 2.0 = 2.6 s.
eng::Sequence HeroCtrl::JustHolster() {
  if (weaponState == WeaponState::None) co_return;
  const WeaponState w = weaponState;
  co_await startSequence(DrawHolster(info(w).holsterDelay, HolsterModel(w), HandModel(w)));
  if (a) a->setBool(info(w).boolName, false);
}

// Returns false with no weapon selected, and _Base then ends its step. Otherwise the state turns
// to Combat at once, while the models swap later in the sequence.
bool HeroCtrl::DrawWeapon() {
  if (weaponState == WeaponState::None) return false;
  const WeaponInfo wi = info(weaponState);
  startSequence(DrawHolster(wi.drawDelay, HandModel(weaponState), HolsterModel(weaponState)));
  a->setBool(wi.boolName, true);
  baseState = BaseState::Combat;
  return true;
}

void HeroCtrl::_Combat() {
  // 1. Holstering (the pass goes on either way).
  if (doCombat && canDrawHolster && weaponState != WeaponState::None) {
    const WeaponInfo wi = info(weaponState);
    startSequence(DrawHolster(wi.holsterDelay, HolsterModel(weaponState), HandModel(weaponState)));
    a->setBool(wi.boolName, false);
    baseState = BaseState::Base;
  } else if (doCombat && canDrawHolster) {
    return;
  }
  // 2. Double-tap watcher.
  if (canEvade && !isDoubleTap) startSequence(DoubleTap(doubleTapSpeed, 1));
  // 3. This step's snapshot.
  RefreshState();
  if (grounded) {
    if (doJumpDown && !st.isTag(tag::Jump) && !st.isTag(tag::Land)) {
      a->setBool(param::Jump, true);
      if (rb) rb->setVelocity(transform().up() * jumpHeight);
    }
    KillHorizontalVelocity();
    if (canRotate && !world().input().getKey(eng::Key::LeftShift)) Turn();
    // Starting an attack drops the gaits, but GaitToggles runs afterwards, so a gait key in the
    // same step can set one again.
    auto calm = [&] {
      a->setBool(param::Walking, false);
      a->setBool(param::Sprinting, false);
      a->setBool(param::Sneaking, false);
    };
    if (doAtk1Down && !st.isTag(tag::Attack1)) {
      a->setBool(param::Attack1, true);
      calm();
    } else if (doAtk2Down && !st.isTag(tag::Attack2)) {
      a->setBool(param::Attack2, true);
      calm();
    }
    GaitToggles(st.isTag(tag::WalkTree), st.isTag(tag::SprintTree), st.isTag(tag::SneakTree));
    WallGround();
    GroundedLandingTimer();
  } else {
    AirborneLandingTimer();
    if (canRotate) Turn();
    WallRun();
  }
  if (a->isInTransition(0)) return;
  if (st.isTag(tag::Shoot) && !doAtk1) a->setBool(param::Attack1, false);
  // The combo goes on only while the button is held: at 0.3 of Slash1 the request stays whatever
  // the button does, at 0.5 a released button clears it. Slash2_5 clears it unconditionally, which
  // ends the chain.
  if (((st.isName(state::Slash1) || st.isName(state::Slash2)) && st.normalizedTime > 0.4f && !doAtk1) ||
      st.isName(state::Slash2_5))
    a->setBool(param::Attack1, false);
  if (((st.isName(state::Slash3) || st.isName(state::Slash4)) && st.normalizedTime > 0.4f && !doAtk2) ||
      st.isName(state::Slash5))
    a->setBool(param::Attack2, false);
  ClearMoveRequests();
}

}  // namespace game
