// Weapons and hand-to-hand fighting: cycling through the carried weapons, the delayed model
// swaps of drawing and holstering, the holster-only sequence on entering a climb, the armed
// routine, the punch combo with the shipped clips and the punch's hit window.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/mesh_renderer.h"
#include "hero/hero_melee_hit.h"
#include "state/damageable.h"
#include "tests/hero/hero_rig.h"
#include "tests/support/world_fixture.h"

namespace {

using eng::Key;
using game::BaseState;
using game::WeaponState;

// The nine model slots, each an object with one visible part.
struct Models {
  eng::GameObject *swordHand, *swordHolster, *bowHand, *bowHolster, *quiver, *rifleHand, *rifleHolster, *pistolHand,
      *pistolHolster;
};

// A target that counts the damage it takes.
struct Dummy : eng::Behaviour, game::Damageable {
  int taken = 0, hits = 0;
  void TakeDamage(int d, eng::GameObject*) override {
    taken += d;
    ++hits;
  }
  bool IsDead() const override { return false; }
};
ENG_REGISTER(Dummy);

class HeroCombatTest : public eng::test::World {
 protected:
  HeroCombatTest() { world.setFrameTime(0.02f); }
  /// Builds the robot with the weapon slots filled (holsters left out where `noHolster` says).
  void build(std::initializer_list<WeaponState> noHolster = {}, WeaponState start = WeaponState::None,
             BaseState state = BaseState::Base) {
    eng::GameObject& holder = world.create("Models");
    auto model = [&](const char* name) {
      eng::GameObject& o = world.create(name, &holder.transform());
      world.create("Part", &o.transform()).addComponent<eng::MeshRenderer>();
      return &o;
    };
    m = {model("sword_Hand"), model("sword_Holster"), model("bow_Hand"),    model("bow_Holster"),   model("bow_Quiver"),
         model("rifle_Hand"), model("rifle_Holster"), model("pistol_Hand"), model("pistol_Holster")};
    robotWeapons.sword_Hand = m.swordHand;
    robotWeapons.bow_Hand = m.bowHand;
    robotWeapons.bow_Quiver = m.quiver;
    robotWeapons.rifle_Hand = m.rifleHand;
    robotWeapons.pistol_Hand = m.pistolHand;
    auto skip = [&](WeaponState w) { return std::find(noHolster.begin(), noHolster.end(), w) != noHolster.end(); };
    // A slot left empty is no model of the robot's: keep its stand-in out of sight.
    for (auto [w, o] : {std::pair{WeaponState::Sword, m.swordHolster}, std::pair{WeaponState::Bow, m.bowHolster},
                        std::pair{WeaponState::Rifle, m.rifleHolster}, std::pair{WeaponState::Pistol, m.pistolHolster}})
      if (skip(w)) o->getInChildren<eng::MeshRenderer>(true)->setEnabled(false);
    if (!skip(WeaponState::Sword)) robotWeapons.sword_Holster = m.swordHolster;
    if (!skip(WeaponState::Bow)) robotWeapons.bow_Holster = m.bowHolster;
    if (!skip(WeaponState::Rifle)) robotWeapons.rifle_Holster = m.rifleHolster;
    if (!skip(WeaponState::Pistol)) robotWeapons.pistol_Holster = m.pistolHolster;
    rig = std::make_unique<game::test::HeroRig>(world);
    c().weapons = robotWeapons;
    c().weaponState = start;
    c().baseState = state;
    c().startSequence(c().NextWeapon());  // creation's cycling ran before the slots were filled
  }
  /// Visible: every mesh part of the model renders.
  static bool shown(const eng::GameObject* o) { return o->getInChildren<eng::MeshRenderer>(true)->enabled(); }
  /// Which of the nine models render, in slot order.
  std::vector<bool> display() const {
    return {shown(m.swordHand), shown(m.swordHolster), shown(m.bowHand),    shown(m.bowHolster),   shown(m.quiver),
            shown(m.rifleHand), shown(m.rifleHolster), shown(m.pistolHand), shown(m.pistolHolster)};
  }
  void cycle() {
    pressKey(Key::Q);
    step();
    releaseKey(Key::Q);
    stepSeconds(0.4f);  // past the 0.3 s lock
  }
  game::HeroCtrl& c() { return *rig->ctrl; }
  eng::Animator& a() { return *rig->anim; }
  std::unique_ptr<game::test::HeroRig> rig;
  game::HeroCtrl::Weapons robotWeapons;
  Models m{};
};

TEST_F(HeroCombatTest, CyclingShowsTheSelectedHolsterAndSkipsWeaponsWithoutOne) {
  build({WeaponState::Bow});
  stepSeconds(0.4f);
  // Creation picked the sword (the first weapon after None).
  EXPECT_EQ(c().weaponState, WeaponState::Sword);
  EXPECT_EQ(display(), (std::vector<bool>{false, true, false, false, false, false, false, false, false}));
  cycle();  // the bow has no holster model: straight to the rifle
  EXPECT_EQ(c().weaponState, WeaponState::Rifle);
  EXPECT_EQ(display(), (std::vector<bool>{false, false, false, false, false, false, true, false, false}));
  cycle();
  EXPECT_EQ(c().weaponState, WeaponState::Pistol);
  cycle();  // past the last weapon: nothing carried, everything hidden
  EXPECT_EQ(c().weaponState, WeaponState::None);
  EXPECT_EQ(display(), std::vector<bool>(9, false));
}

TEST_F(HeroCombatTest, TheBowShowsItsQuiverAndNoHolstersMeansNoWeapon) {
  build({}, WeaponState::Sword);
  stepSeconds(0.4f);
  EXPECT_EQ(c().weaponState, WeaponState::Bow);
  EXPECT_EQ(display(), (std::vector<bool>{false, false, false, true, true, false, false, false, false}));
  c().weapons = {};
  c().weaponState = WeaponState::None;
  cycle();
  EXPECT_EQ(c().weaponState, WeaponState::None);
}

TEST_F(HeroCombatTest, QWhileLockedOrOutsideBaseDoesNotCycle) {
  build();
  stepSeconds(0.4f);
  pressKey(Key::Q);
  step();
  releaseKey(Key::Q);
  EXPECT_FALSE(c().canNextWeapon);
  EXPECT_EQ(c().weaponState, WeaponState::Bow);
  pressKey(Key::Q);  // inside the 0.3 s lock
  step();
  releaseKey(Key::Q);
  stepSeconds(0.4f);
  EXPECT_EQ(c().weaponState, WeaponState::Bow);
  c().baseState = BaseState::Climb;
  c().NextWeapon();
  stepSeconds(0.1f);
  EXPECT_EQ(c().weaponState, WeaponState::Bow) << "selection changes only on foot";
  EXPECT_TRUE(c().canNextWeapon);
}

// After a cycle Q is locked for 0.3 s: a press just inside is lost, one just after cycles.
TEST_F(HeroCombatTest, WeaponCyclingIsLockedForThreeTenthsOfASecond) {
  struct Case {
    float after;
    bool cycles;
  };
  for (const Case& k : {Case{0.26f, false}, Case{0.34f, true}}) {
    SCOPED_TRACE(k.after);
    rig.reset();
    world.clear();
    build();
    stepSeconds(0.4f);
    ASSERT_EQ(c().weaponState, WeaponState::Sword);
    pressKey(Key::Q);
    step();
    releaseKey(Key::Q);
    ASSERT_EQ(c().weaponState, WeaponState::Bow);
    stepSeconds(k.after - 0.02f);
    pressKey(Key::Q);
    step();
    releaseKey(Key::Q);
    EXPECT_EQ(c().weaponState, k.cycles ? WeaponState::Rifle : WeaponState::Bow);
  }
}

TEST_F(HeroCombatTest, ArmedTheRobotWalksByRootMotionAndKeepsNoHorizontalVelocity) {
  build({}, WeaponState::None, BaseState::Combat);
  stepSeconds(0.2f);
  rig->body->setVelocity({5, 0, -3});
  step();
  EXPECT_FLOAT_EQ(rig->body->velocity().x, 0);
  EXPECT_FLOAT_EQ(rig->body->velocity().z, 0);
  world.input().setAxis("Vertical", 1);
  step(50);
  const float z0 = rig->robot->transform().position().z;
  step(50);
  EXPECT_NEAR(rig->robot->transform().position().z - z0, 1.5f * c().animSpeed * c().moveSpeed, 0.1f);
  EXPECT_EQ(c().baseState, BaseState::Combat);
}

// The sword combos chain while the attack is held: a slash lets go of its request past 0.4
// of its clip when the button is up, the last slash of each chain always does.
TEST_F(HeroCombatTest, TheSwordChainsReleaseTheirRequestAtTheRightPoint) {
  struct Case {
    const char* slash;
    float at;
    bool held;
    const char* request;
    bool released;
  };
  const Case cases[] = {
      {"SwordCombo_L.slash1", 0.3f, false, "Attack1", false},
      {"SwordCombo_L.slash1", 0.5f, false, "Attack1", true},
      {"SwordCombo_L.slash1", 0.5f, true, "Attack1", false},
      {"SwordCombo_L.slash2", 0.5f, false, "Attack1", true},
      {"SwordCombo_L.slash2.5", 0.1f, true, "Attack1", true},
      {"SwordCombo_R.slash3", 0.3f, false, "Attack2", false},
      {"SwordCombo_R.slash4", 0.5f, false, "Attack2", true},
      {"SwordCombo_R.slash4", 0.5f, true, "Attack2", false},
      {"SwordCombo_R.slash5", 0.1f, true, "Attack2", true},
      {"Shoot.Aim", 0.1f, false, "Attack1", true},
      {"Shoot.Aim", 0.1f, true, "Attack1", false},
  };
  build({}, WeaponState::None, BaseState::Combat);
  stepSeconds(0.2f);
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.slash << " at " << k.at << (k.held ? " held" : ""));
    c().doAtk1 = c().doAtk2 = k.held;
    a().play(k.slash, 0, k.at);
    a().setBool(k.request, true);
    step();
    EXPECT_EQ(a().getBool(k.request), !k.released);
    c().doAtk1 = c().doAtk2 = false;
    a().setBool("Attack1", false);
    a().setBool("Attack2", false);
    a().play("MoveTree.Idle", 0);
    step();
  }
}

TEST_F(HeroCombatTest, ArmedDodgesKeepTheirOneSecondCoolDown) {
  build({}, WeaponState::None, BaseState::Combat);
  stepSeconds(0.2f);
  auto doubleTapD = [&] {
    pressKey(Key::D);
    step();
    releaseKey(Key::D);
    stepSeconds(0.18f);
    pressKey(Key::D);
    step();
    releaseKey(Key::D);
    step();
    const bool dodged = a().getBool("Evade_R");
    a().setBool("Evade_R", false);  // keep the clip from playing
    return dodged;
  };
  EXPECT_TRUE(doubleTapD());
  stepSeconds(0.7f);
  EXPECT_FALSE(doubleTapD()) << "inside the cool-down";
  stepSeconds(0.4f);  // 1.3 s after the dodge
  EXPECT_TRUE(doubleTapD()) << "after it";
  EXPECT_EQ(c().baseState, BaseState::Combat);
}

TEST_F(HeroCombatTest, DrawAndHolsterSwapTheModelsAfterTheWeaponsDelay) {
  struct Case {
    WeaponState start;  // the creation cycling selects the weapon after it
    eng::GameObject* Models::*hand;
    eng::GameObject* Models::*holster;
    const char* boolName;
    float drawDelay, holsterDelay;
  };
  const Case cases[] = {
      {WeaponState::None, &Models::swordHand, &Models::swordHolster, "Sword", 0.3f, 0.3f},
      {WeaponState::Sword, &Models::bowHand, &Models::bowHolster, "Bow", 0.3f, 0.6f},
      {WeaponState::Bow, &Models::rifleHand, &Models::rifleHolster, "Rifle", 0.3f, 0.9f},
      {WeaponState::Rifle, &Models::pistolHand, &Models::pistolHolster, "Pistol", 0.2f, 0.6f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.boolName);
    rig.reset();
    world.clear();
    build({}, k.start);
    stepSeconds(0.4f);
    c().doCombat = true;  // no input sets it; the designer's (or a test's) request
    step();
    c().doCombat = false;
    EXPECT_EQ(c().baseState, BaseState::Combat);
    EXPECT_TRUE(a().getBool(k.boolName));
    EXPECT_FALSE(c().canDrawHolster);
    stepSeconds(k.drawDelay - 0.06f);
    EXPECT_FALSE(shown(m.*k.hand)) << "not yet";
    stepSeconds(0.1f);
    EXPECT_TRUE(shown(m.*k.hand));
    EXPECT_FALSE(shown(m.*k.holster));
    // A second request inside sec + 2 s is ignored.
    c().doCombat = true;
    step();
    c().doCombat = false;
    EXPECT_EQ(c().baseState, BaseState::Combat);
    stepSeconds(2);
    EXPECT_TRUE(c().canDrawHolster);
    c().doCombat = true;
    step();
    c().doCombat = false;
    EXPECT_EQ(c().baseState, BaseState::Base);
    EXPECT_FALSE(a().getBool(k.boolName));
    stepSeconds(k.holsterDelay - 0.06f);
    EXPECT_TRUE(shown(m.*k.hand));
    stepSeconds(0.1f);
    EXPECT_FALSE(shown(m.*k.hand));
    EXPECT_TRUE(shown(m.*k.holster));
  }
}

TEST_F(HeroCombatTest, EnteringAClimbHolstersTheBowAndClearsItsBoolLater) {
  build({}, WeaponState::Sword);
  stepSeconds(0.4f);
  ASSERT_EQ(c().weaponState, WeaponState::Bow);
  rig->body->setIsKinematic(true);
  m.bowHand->getInChildren<eng::MeshRenderer>(true)->setEnabled(true);  // as if drawn
  m.bowHolster->getInChildren<eng::MeshRenderer>(true)->setEnabled(false);
  m.quiver->getInChildren<eng::MeshRenderer>(true)->setEnabled(false);
  a().setBool("Bow", true);
  c().startSequence(c().JustHolster());
  stepSeconds(0.5f);
  EXPECT_TRUE(shown(m.bowHand));
  stepSeconds(0.2f);
  EXPECT_FALSE(shown(m.bowHand));
  EXPECT_TRUE(shown(m.bowHolster));
  EXPECT_TRUE(a().getBool("Bow"));
  stepSeconds(2);
  EXPECT_FALSE(a().getBool("Bow"));
  EXPECT_FALSE(shown(m.quiver)) << "the quiver is not touched";
  EXPECT_EQ(c().weaponState, WeaponState::Bow);
}

TEST_F(HeroCombatTest, CombatJumpsFromALedgeJumpAndWithoutCanJump) {
  build({}, WeaponState::None, BaseState::Combat);
  stepSeconds(0.2f);
  c().canJump = false;
  a().play("Jump.LedgeJump", 0);
  step();
  pressKey(Key::Space);
  step();
  releaseKey(Key::Space);
  EXPECT_NEAR(rig->body->velocity().y, c().jumpHeight, 0.5f);
}

TEST_F(HeroCombatTest, OnePressPlaysThePunchComboAndEachPunchHitsWhatTheFistMeetsOnce) {
  build();
  stepSeconds(0.4f);
  ASSERT_NE(c().weaponState, WeaponState::None) << "punches need a weapon selected";
  // A fist on the robot and a target just in front of it that counts the damage it takes.
  eng::GameObject& fist = world.create("HandR", &rig->robot->transform());
  fist.transform().setLocalPosition({0.6f, 2.6f, 1.2f});
  auto* hits = rig->robot->addComponent<game::HeroMeleeHit>();
  hits->fist = &fist.transform();
  eng::GameObject& target = world.create("Dummy");
  target.transform().setPosition({0.6f, 2.6f, 1.7f});
  target.addComponent<eng::BoxCollider>();
  auto* dummy = target.addComponent<Dummy>();

  bool sawPunch1 = false, sawPunch2 = false, pressedAgain = false;
  pressKey(Key::LeftControl);
  step();
  releaseKey(Key::LeftControl);
  EXPECT_TRUE(a().getBool("Attack1"));
  for (int i = 0; i < 60; ++i) {
    step();
    sawPunch1 |= a().currentState(0).isName("PunchCombo.Punch1");
    sawPunch2 |= a().currentState(0).isName("PunchCombo.Punch2");
    if (sawPunch1 && !pressedAgain && a().currentState(0).normalizedTime > 0.4f) {
      pressedAgain = true;  // a press during the first punch neither restarts nor lengthens it
      pressKey(Key::LeftControl);
      step();
      releaseKey(Key::LeftControl);
    }
  }
  EXPECT_TRUE(sawPunch1);
  EXPECT_TRUE(sawPunch2) << "Punch1 -> Punch2";
  EXPECT_FALSE(a().getBool("Attack1")) << "cleared once Punch2 plays";
  // Each punch's hit window struck the dummy once.
  EXPECT_EQ(dummy->hits, 2);
  EXPECT_EQ(dummy->taken, 2 * hits->damage);
}

TEST_F(HeroCombatTest, AHitWindowClosesByItselfAndSparesTheRobot) {
  build();
  eng::GameObject& fist = world.create("HandR", &rig->robot->transform());
  fist.transform().setLocalPosition({0, 2.6f, 0.6f});  // inside the robot's own capsule
  auto* hits = rig->robot->addComponent<game::HeroMeleeHit>();
  hits->fist = &fist.transform();
  auto* self = rig->robot->addComponent<Dummy>();
  eng::GameObject& target = world.create("Dummy");
  target.transform().setPosition({0, 2.6f, 5});
  target.addComponent<eng::BoxCollider>();
  auto* dummy = target.addComponent<Dummy>();
  hits->HitStart(0);
  EXPECT_TRUE(hits->Hitting());
  stepSeconds(0.3f);
  EXPECT_FALSE(hits->Hitting()) << "closed after hitTime";
  target.transform().setPosition({0, 2.6f, 1});  // walks into the fist after the window
  step(5);
  EXPECT_EQ(dummy->hits, 0);
  EXPECT_EQ(self->hits, 0) << "the robot never hits itself";
  hits->HitStart(0);
  step(2);
  EXPECT_EQ(dummy->hits, 1);
  EXPECT_EQ(self->hits, 0);
}

}  // namespace
