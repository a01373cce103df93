// The ground routine of HeroCtrl (state Base): commands, jump, turning, gait toggles, the
// landing timer, emotes and the entries into flight, climbing, combat and the ragdoll.
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "hero/hero_animator_names.h"
#include "hero/hero_ctrl.h"

namespace game {

using namespace robot_anim;

// Commands act before the snapshot is refreshed, and most let the step run on even when they
// change baseState. The early returns skip everything below, including the refresh and the
// clearing of requests.
void HeroCtrl::_Base() {
  // 1. Commands, first match wins.
  if (doNextWeapon && canNextWeapon) {
    startSequence(NextWeapon());
  } else if (doCombat && canDrawHolster) {
    if (!DrawWeapon()) return;
  } else if (doDance1) {
    a->setBool(param::Dance, true);
    // RandomM selects the variant: 1 here, 2 or 3 for the other two dances.
    a->setInt(param::RandomM, 1);
  } else if (doDance2 || doDance3) {
    a->setBool(param::Dance, true);
    a->setInt(param::RandomM, doDance2 ? 2 : 3);
  } else if (doPullLever) {
    a->setBool(param::Pull, true);
  } else if (doPushButton) {
    a->setBool(param::Push, true);
  } else if (doThrow) {
    a->setBool(param::Throw, true);
  } else if (isflystart) {
    if (!canFly) return;
    // FlyStart raises isflystart with isflying down. Setting isflying below makes this a single
    // take-off, although isflystart stays up afterwards.
    if (!isflying) {
      if (rb) {
        // Gravity stays off for the whole flight; _Fly turns it on again when it ends the flight.
        rb->setUseGravity(false);
        rb->setVelocity(eng::Vec3(0, 1, 0) * 10.f);
      }
      a->setBool(param::Jump, true);
      SwitchController(animCtrl.fly);
      startSequence(JustHolster());
      baseState = BaseState::Fly;
      isflying = true;
      counter = 0;  // ground contacts count from this take-off on
      eng::log("flyyyyyyy");
    }
  } else if (doClimb) {
    if (!canClimb) return;
    // Must run before the test below, which reads climbState. Without a climb controller the robot
    // stays in Base.
    CheckClimb();
    if (climbState != ClimbState::None && animCtrl.climb) {
      SwitchController(animCtrl.climb);
      startSequence(JustHolster());
      baseState = BaseState::Climb;
    }
  }

  // 2. Double-tap watcher.
  if (canEvade && !isDoubleTap) startSequence(DoubleTap(doubleTapSpeed, 1));

  // 3. Ragdoll check on the previous step's snapshot.
  if (canRagdoll) {
    // valid() covers a step with no earlier snapshot. StartRagdoll disables the animator, so
    // enabled() keeps a fall that has already become a ragdoll from starting another.
    if (st.valid() && st.isTag(tag::Fall) && a->enabled()) {
      if (st.normalizedTime > startRagTime && !a->isInTransition(0)) StartRagdoll();
    } else if (startRagdoll) {
      StartRagdoll();
    }
  }

  // 4. This step's snapshot.
  RefreshState();
  const bool inJump = st.isTag(tag::Jump), inLand = st.isTag(tag::Land);

  if (grounded) {
    if (doJumpDown && canJump && !inJump && !inLand) {
      a->setBool(param::Jump, true);
      // From a LedgeJump state the Jump flag is still set, but the body gets no upward launch.
      if (!st.isTag(tag::LedgeJump) && rb) rb->setVelocity(transform().up() * jumpHeight);
    }
    KillHorizontalVelocity();
    if (canRotate && !world().input().getKey(eng::Key::LeftShift)) Turn();
    if (weaponState != WeaponState::None) {
      if (doAtk1Down && !st.isName(state::Punch1)) {
        a->setBool(param::Attack1, true);
        a->setBool(param::Walking, false);
        a->setBool(param::Sprinting, false);
        a->setBool(param::Sneaking, false);
      } else if (doAtk2Down && !st.isName(state::Kick1)) {
        a->setBool(param::Attack2, true);
        a->setBool(param::Walking, false);
        a->setBool(param::Sprinting, false);
        a->setBool(param::Sneaking, false);
      }
    }
    GaitToggles(st.isName(state::TreeW), st.isName(state::TreeS), st.isName(state::TreeSn));
    WallGround();
    const eng::Collider* under = groundHit.collider;
    // Written on every grounded step, so stepping off a layer 9 object clears it, as does a ground
    // hit without a collider.
    a->setBool(param::Balancing, under && under->gameObject().layer == 9);
    GroundedLandingTimer();
  } else {
    AirborneLandingTimer();
    if (canRotate) Turn();
    WallRun();
    // A one-shot request, consumed on the first airborne step that finds it.
    if (jumpOffNext) {
      a->setBool(param::Jump, true);
      jumpOffNext = false;
    }
  }

  // 7. Clear the one-shot requests once their state plays.
  if (a->isInTransition(0)) return;
  if (st.isTag(tag::Dance)) {
    a->setBool(param::Dance, false);
  } else if (st.isTag(tag::Action)) {
    a->setBool(param::Pull, false);
    a->setBool(param::Push, false);
    a->setBool(param::Throw, false);
  } else if (st.isTag(tag::StandUp)) {
    // _PhysX and EndRagdoll put the get-up variant in RandomM; it is replaced only once a StandUp
    // state is playing, so the choice has been used by then.
    a->setInt(param::RandomM, 3);
    a->setBool(param::StandUp, false);
  }
  // A released button drops the request only after 0.7 of Punch1, so a short tap still plays most
  // of the punch. Holding on keeps it until Punch2, which clears it regardless.
  if ((st.isName(state::Punch1) && st.normalizedTime > 0.7f && !doAtk1) || st.isName(state::Punch2))
    a->setBool(param::Attack1, false);
  if ((st.isName(state::Kick1) && st.normalizedTime > 0.7f && !doAtk2) || st.isName(state::Kick2))
    a->setBool(param::Attack2, false);
  ClearMoveRequests();
}

// Gait toggles: the key of the gait being played switches it off; another key switches to its gait.
void HeroCtrl::GaitToggles(bool walking, bool sprinting, bool sneaking) {
  // Clears the other two flags along with setting its own, so switching gaits leaves one flag up.
  auto gait = [&](Name on, Name off1, Name off2) {
    a->setBool(on, true);
    a->setBool(off1, false);
    a->setBool(off2, false);
  };
  // One key counts per step, walk before sprint before sneak. While sprinting, the walk key sets
  // Walking and clears Sprinting; the sprint key only clears Sprinting.
  if (doWalk) {
    // The test uses the state being played, not the flag: a second press before the walk state has
    // begun sets Walking again instead of clearing it.
    if (walking)
      a->setBool(param::Walking, false);
    else
      gait(param::Walking, param::Sneaking, param::Sprinting);
  } else if (doSprint) {
    if (sprinting)
      a->setBool(param::Sprinting, false);
    else
      gait(param::Sprinting, param::Walking, param::Sneaking);
  } else if (doSneak) {
    if (sneaking)
      a->setBool(param::Sneaking, false);
    else
      gait(param::Sneaking, param::Walking, param::Sprinting);
  }
}

}  // namespace game
