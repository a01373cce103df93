// The ground routine of HeroCtrl (state Base): commands, jump, turning, gait toggles, the
// landing timer, emotes and the entries into flight, climbing, combat and the ragdoll.
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "hero/hero_ctrl.h"

namespace game {

void HeroCtrl::_Base() {
  // 1. Commands, first match wins.
  if (doNextWeapon && canNextWeapon) {
    startSequence(NextWeapon());
  } else if (doCombat && canDrawHolster) {
    if (!DrawWeapon()) return;
  } else if (doDance1) {
    a->setBool("Dance", true);
    a->setInt("RandomM", 1);
  } else if (doDance2 || doDance3) {
    a->setBool("Dance", true);
    a->setInt("RandomM", doDance2 ? 2 : 3);
  } else if (doPullLever) {
    a->setBool("Pull", true);
  } else if (doPushButton) {
    a->setBool("Push", true);
  } else if (doThrow) {
    a->setBool("Throw", true);
  } else if (isflystart) {
    if (!canFly) return;
    if (!isflying) {
      if (rb) {
        rb->setUseGravity(false);
        rb->setVelocity(eng::Vec3(0, 1, 0) * 10.f);
      }
      a->setBool("Jump", true);
      SwitchController(animCtrl.fly);
      startSequence(JustHolster());
      baseState = BaseState::Fly;
      isflying = true;
      counter = 0;  // ground contacts count from this take-off on
      eng::log("flyyyyyyy");
    }
  } else if (doClimb) {
    if (!canClimb) return;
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
    if (st.valid() && st.isTag("Fall") && a->enabled()) {
      if (st.normalizedTime > startRagTime && !a->isInTransition(0)) StartRagdoll();
    } else if (startRagdoll) {
      StartRagdoll();
    }
  }

  // 4. This step's snapshot.
  RefreshState();
  const bool inJump = st.isTag("Jump"), inLand = st.isTag("Land");

  if (grounded) {
    if (doJumpDown && canJump && !inJump && !inLand) {
      a->setBool("Jump", true);
      if (!st.isTag("LedgeJump") && rb) rb->setVelocity(transform().up() * jumpHeight);
    }
    KillHorizontalVelocity();
    if (canRotate && !world().input().getKey(eng::Key::LeftShift)) Turn();
    if (weaponState != WeaponState::None) {
      if (doAtk1Down && !st.isName("PunchCombo.Punch1")) {
        a->setBool("Attack1", true);
        a->setBool("Walking", false);
        a->setBool("Sprinting", false);
        a->setBool("Sneaking", false);
      } else if (doAtk2Down && !st.isName("KickCombo.Kick1")) {
        a->setBool("Attack2", true);
        a->setBool("Walking", false);
        a->setBool("Sprinting", false);
        a->setBool("Sneaking", false);
      }
    }
    GaitToggles(st.isName("WalkTree.TreeW"), st.isName("SprintTree.TreeS"), st.isName("SneakTree.TreeSn"));
    WallGround();
    const eng::Collider* under = groundHit.collider;
    a->setBool("Balancing", under && under->gameObject().layer == 9);
    GroundedLandingTimer();
  } else {
    AirborneLandingTimer();
    if (canRotate) Turn();
    WallRun();
    if (jumpOffNext) {
      a->setBool("Jump", true);
      jumpOffNext = false;
    }
  }

  // 7. Clear the one-shot requests once their state plays.
  if (a->isInTransition(0)) return;
  if (st.isTag("Jump") || st.isTag("LedgeJump")) {
    a->setBool("Jump", false);
  } else if (st.isTag("Dance")) {
    a->setBool("Dance", false);
  } else if (st.isTag("Action")) {
    a->setBool("Pull", false);
    a->setBool("Push", false);
    a->setBool("Throw", false);
  } else if (st.isTag("StandUp")) {
    a->setInt("RandomM", 3);
    a->setBool("StandUp", false);
  }
  if ((st.isName("PunchCombo.Punch1") && st.normalizedTime > 0.7f && !doAtk1) || st.isName("PunchCombo.Punch2"))
    a->setBool("Attack1", false);
  if ((st.isName("KickCombo.Kick1") && st.normalizedTime > 0.7f && !doAtk2) || st.isName("KickCombo.Kick2"))
    a->setBool("Attack2", false);
  if (st.isTag("Evade")) {
    a->setBool("Evade_F", false);
    a->setBool("Evade_B", false);
    a->setBool("Evade_L", false);
    a->setBool("Evade_R", false);
  }
  if (st.isTag("WallRun") && grounded) {
    a->setBool("WallRunL", false);
    a->setBool("WallRunR", false);
    a->setBool("WallRunUp", false);
  }
}

// Gait toggles: the key of the gait being played switches it off; another key switches to its gait.
void HeroCtrl::GaitToggles(bool walking, bool sprinting, bool sneaking) {
  auto gait = [&](const char* on, const char* off1, const char* off2) {
    a->setBool(on, true);
    a->setBool(off1, false);
    a->setBool(off2, false);
  };
  if (doWalk) {
    if (walking)
      a->setBool("Walking", false);
    else
      gait("Walking", "Sneaking", "Sprinting");
  } else if (doSprint) {
    if (sprinting)
      a->setBool("Sprinting", false);
    else
      gait("Sprinting", "Walking", "Sneaking");
  } else if (doSneak) {
    if (sneaking)
      a->setBool("Sneaking", false);
    else
      gait("Sneaking", "Walking", "Sprinting");
  }
}

}  // namespace game
