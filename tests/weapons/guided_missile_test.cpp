// Guided missiles: acquisition inside the cone and the range only, the target tags, homing,
// dropping a target that leaves the cone and searching for a new one, the fuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/asset_database.h"
#include "tests/support/world_fixture.h"
#include "weapons/damage.h"
#include "weapons/mover_guide_missile.h"
#include "weapons/mover_my_missile.h"

namespace {

using eng::Vec3;

class GuidedMissile : public eng::test::World {
 protected:
  // A still missile at the origin looking along +z (no body: it does not move).
  template <class M>
  M& missile(Vec3 at = {0, 0, 0}) {
    eng::GameObject& g = make("missile", at);
    M* m = g.addComponent<M>();
    m->Noise = Vec3(0);
    return *m;
  }
  eng::GameObject& tagged(const std::string& name, const std::string& tag, Vec3 at) {
    eng::GameObject& g = make(name, at);
    g.tag = tag;
    return g;
  }
};

struct AcquireCase {
  const char* what;
  Vec3 at;
  const char* tag;
  bool acquired;
};

class Acquisition : public GuidedMissile, public ::testing::WithParamInterface<AcquireCase> {};

TEST_P(Acquisition, OnlyInsideTheConeAndTheRange) {
  const AcquireCase& c = GetParam();
  auto& m = missile<game::MoverMYMissile>();
  m.Seeker = true;
  eng::GameObject& t = tagged("target", c.tag, c.at);
  step(m.DurationLock + 2);
  EXPECT_EQ(m.Target.get() == &t, c.acquired) << c.what;
  EXPECT_EQ(m.locked, c.acquired) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, Acquisition,
                         ::testing::Values(AcquireCase{"ahead, in range", {0, 0, 50}, "Enemy", true},
                                           AcquireCase{"45 degrees off the nose", {30, 0, 30}, "Enemy", true},
                                           AcquireCase{
                                               "70 degrees off the nose (cosine 0.34)", {47, 0, 17}, "Enemy", false},
                                           AcquireCase{"behind", {0, 0, -20}, "Enemy", false},
                                           AcquireCase{"ahead but beyond 70 m", {0, 0, 75}, "Enemy", false},
                                           AcquireCase{"ahead, not a target tag", {0, 0, 30}, "Untagged", false}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(GuidedMissile, SearchWaitsItsFramesThenTakesTheNearest) {
  auto& m = missile<game::MoverMYMissile>();
  m.Seeker = true;
  tagged("far", "Enemy", {0, 0, 60});
  eng::GameObject& near = tagged("near", "Enemy", {5, 0, 30});
  step(m.DurationLock + 1);
  EXPECT_FALSE(m.Target);
  step();
  EXPECT_EQ(m.Target.get(), &near);
}

TEST_F(GuidedMissile, PlayerTagHomesOnTheFormThatCarriesIt) {
  // The robot is named "Player" but untagged while the jet carries the tag.
  tagged("Player", "Untagged", {0, 0, 20});
  eng::GameObject& jet = tagged("Jet", "Player", {0, 0, 40});
  auto& m = missile<game::MoverMYMissile>();
  m.Seeker = true;
  m.TargetTag = {"Player"};
  step(m.DurationLock + 2);
  EXPECT_EQ(m.Target.get(), &jet);
}

TEST_F(GuidedMissile, EnemyMissileTakesTheActivePlayerAtCreation) {
  eng::GameObject& robot = make("Player", {0, 0, 10});
  robot.setActive(false);
  eng::GameObject& jet = make("Player", {0, 0, 50});
  auto& m = missile<game::MoverGuideMissile>();
  EXPECT_EQ(m.Target.get(), &jet);
}

TEST_F(GuidedMissile, EnemyMissileWithoutPlayerFliesStraightUntilTheFuse) {
  eng::GameObject& g = make("missile");
  auto* rb = g.addComponent<eng::Rigidbody>();
  rb->setUseGravity(false);
  g.addComponent<game::Damage>();
  auto* m = g.addComponent<game::MoverGuideMissile>();
  m->Noise = Vec3(0);
  m->Speed = m->SpeedMax = 2000;  // 40 m/s
  EXPECT_FALSE(m->Target);
  eng::Ref<eng::GameObject> ref(&g);
  stepSeconds(4.4f);
  ASSERT_TRUE(ref && ref->activeInHierarchy());
  EXPECT_NEAR(g.transform().position().x, 0, 1e-3);
  EXPECT_GT(g.transform().position().z, 100);
  stepSeconds(0.2f);
  EXPECT_TRUE(ref && ref->get<game::Damage>()->ended()) << "detonates 4.5 s after creation";
  EXPECT_FALSE(ref && ref->activeInHierarchy());
}

TEST_F(GuidedMissile, TurnsTowardItsTarget) {
  eng::GameObject& t = tagged("target", "Enemy", {40, 0, 40});
  auto& m = missile<game::MoverMYMissile>();
  m.Target = &t;
  auto cosToTarget = [&] { return eng::dot(eng::normalized(t.transform().position()), m.transform().forward()); };
  float before = cosToTarget();
  step(30);
  EXPECT_GT(cosToTarget(), before + 0.2f);
  EXPECT_EQ(m.Target.get(), &t);
}

// Both missiles aim 2 m above their target: the player's along the target's own up (a jet
// on its side is aimed at beside its hull), the enemy's straight up.
TEST_F(GuidedMissile, MissilesAimTwoMetresAboveTheTarget) {
  for (bool enemy : {false, true}) {
    SCOPED_TRACE(enemy ? "enemy missile" : "player missile");
    world.clear();
    eng::GameObject& t = tagged("Player", "Enemy", {0, 0, 20});
    t.transform().setEulerAngles({0, 0, 90});  // rolled onto its side: its up is world -x
    game::HomingMover* m =
        enemy ? static_cast<game::HomingMover*>(&missile<game::MoverGuideMissile>()) : &missile<game::MoverMYMissile>();
    m->Target = &t;
    step(200);
    const Vec3 nose = m->transform().forward();
    const Vec3 lift = enemy ? Vec3(0, 1, 0) : Vec3(-1, 0, 0);
    const Vec3 other = enemy ? Vec3(-1, 0, 0) : Vec3(0, 1, 0);
    EXPECT_GT(eng::dot(nose, lift), 0.05f) << "turned toward the raised point";
    EXPECT_NEAR(eng::dot(nose, other), 0, 0.01f);
    EXPECT_NEAR(eng::dot(nose, lift), 2 / std::sqrt(20.f * 20 + 4), 0.01f) << "on the point 2 m up";
  }
}

TEST_F(GuidedMissile, TargetLeavingTheConeIsDroppedAndTheSearchFindsAnother) {
  eng::GameObject& missileObj = make("missile");
  auto* rb = missileObj.addComponent<eng::Rigidbody>();
  rb->setUseGravity(false);
  auto* m = missileObj.addComponent<game::MoverGuideMissile>();
  m->Noise = Vec3(0);
  m->Speed = m->SpeedMax = 0;
  m->Seeker = true;
  m->Damping = 0;  // does not turn: the cone test alone decides
  eng::GameObject& behind = tagged("behind", "Enemy", {0, 0, -30});
  m->Target = &behind;
  rb->setAngularVelocity({0, 90, 0});
  step();
  EXPECT_FALSE(m->Target);
  EXPECT_FALSE(m->locked);
  EXPECT_NEAR(eng::magnitude(rb->angularVelocity()), 0, 1e-4) << "the enemy missile stops turning";
  eng::GameObject& ahead = tagged("ahead", "Enemy", {0, 0, 40});
  step(m->DurationLock + 2);
  EXPECT_EQ(m->Target.get(), &ahead);
}

TEST_F(GuidedMissile, FuseEndsItHalfASecondEarlyThroughItsDamage) {
  eng::GameObject& effect = make("boom");
  eng::GameObject& g = make("missile");
  g.setActive(false);  // fields first, as a template's copy has them
  auto* d = g.addComponent<game::Damage>();
  d->Effect = &effect;
  g.addComponent<game::MoverMYMissile>()->LifeTime = 2;
  g.setActive(true);
  eng::Ref<eng::GameObject> ref(&g);
  stepSeconds(1.45f);
  EXPECT_TRUE(ref && ref->activeInHierarchy());
  stepSeconds(0.1f);
  EXPECT_FALSE(ref && ref->activeInHierarchy()) << "switched off once it has gone off";
  EXPECT_TRUE(world.find("boom(Clone)")) << "ends with its effect";
  stepSeconds(1);
  EXPECT_FALSE(ref) << "and removed at its lifetime";
}

TEST_F(GuidedMissile, WithoutDamageItIsRemovedAtItsLifetime) {
  eng::GameObject& g = make("missile");
  g.setActive(false);
  g.addComponent<game::MoverMYMissile>()->LifeTime = 2;
  g.setActive(true);
  eng::Ref<eng::GameObject> ref(&g);
  stepSeconds(1.9f);
  EXPECT_TRUE(ref);
  stepSeconds(0.2f);
  EXPECT_FALSE(ref);
}

TEST_F(GuidedMissile, SpeedRisesToItsCapAndPropelsAlongTheNose) {
  eng::GameObject& g = make("missile");
  auto* rb = g.addComponent<eng::Rigidbody>();
  rb->setUseGravity(false);
  auto* m = g.addComponent<game::MoverMYMissile>();
  m->Noise = Vec3(0);
  m->Speed = 78.5f;
  m->SpeedMax = 80;
  m->SpeedMult = 1;
  stepSeconds(1.0f);
  EXPECT_NEAR(m->Speed, 79.5f, 0.05f);
  stepSeconds(1.0f);
  EXPECT_GE(m->Speed, 80.f);
  EXPECT_LT(m->Speed, 80.03f) << "stops at the first value at or above the cap";
  EXPECT_NEAR(rb->velocity().z, m->Speed * 0.02f, 0.05f);
}

// The robot's and the excavator's missile as shipped, handed a walker off to the side as the
// launcher hands its lock: it bends onto the walker within a ground-fight range instead of
// flying on along its nose, and blows up on it.
TEST_F(GuidedMissile, ShippedPlayerMissileTurnsOntoALockedWalkerOffToTheSide) {
  eng::AssetDatabase::setRoot(ROBODIG_SOURCE_ASSETS);
  auto tmpl = eng::AssetDatabase::prefab("prefabs/weapons/player_missile.json");
  ASSERT_TRUE(tmpl) << tmpl.error();
  // A walker's body: its tag and its capsule, 25 degrees right of the nose at 65 m.
  eng::GameObject& walker = tagged("walker", "Enemy", {27, 0, 59});
  auto* body = walker.addComponent<eng::CapsuleCollider>();
  body->setRadius(0.7f);
  body->setHeight(2.5f);
  body->setCenter({0, 1.25f, 0});
  eng::GameObject* m = world.instantiate(*tmpl.value(), {0, 2, 0}, eng::Quat{1, 0, 0, 0});
  ASSERT_TRUE(m);
  auto* mover = m->get<game::MoverMYMissile>();
  ASSERT_TRUE(mover) << "the missile carries the homing mover";
  mover->Target = &walker;
  eng::Ref<eng::GameObject> ref(m);
  const Vec3 aim = walker.transform().position() + Vec3(0, 2, 0);
  float best = 1e9f, bestCos = -1;
  for (int i = 0; i < 150 && ref && !ref->get<game::Damage>()->ended(); ++i) {
    step();
    best = std::min(best, eng::magnitude(ref->transform().position() - aim));
    bestCos =
        std::max(bestCos, eng::dot(eng::normalized(aim - ref->transform().position()), ref->transform().forward()));
  }
  EXPECT_GT(bestCos, 0.98f) << "the nose comes round onto the walker";
  EXPECT_LT(best, 2.f) << "and the missile reaches it";
  EXPECT_TRUE(!ref || ref->get<game::Damage>()->ended()) << "it goes off on the walker within 2.5 s";
}

TEST_F(GuidedMissile, AFallenWalkerIsNoTarget) {
  // A walker keeps its tag while it falls but switches its colliders off.
  eng::GameObject& wreck = tagged("wreck", "Enemy", {0, 0, 30});
  auto* body = wreck.addComponent<eng::CapsuleCollider>();
  auto& m = missile<game::MoverMYMissile>();
  m.Seeker = true;
  m.Target = &wreck;
  step();
  EXPECT_EQ(m.Target.get(), &wreck);
  body->setEnabled(false);
  step(m.DurationLock + 2);
  EXPECT_FALSE(m.Target) << "dropped once it has fallen, and not picked again";
  eng::GameObject& live = tagged("live", "Enemy", {0, 0, 50});
  live.addComponent<eng::CapsuleCollider>();
  step(m.DurationLock + 2);
  EXPECT_EQ(m.Target.get(), &live);
}

// Which colliders make a tagged object a wreck: only those on active objects count, anywhere
// below it, and one enabled collider among them keeps it a target.
struct WreckCase {
  const char* what;
  bool rootOn;       // the root's own collider is enabled (it always has one, switched off otherwise)
  bool childOn;      // the child's collider is enabled
  bool childActive;  // the child object is active
  bool grandchild;   // the child's collider sits one level further down
  bool target;
};

class WreckRule : public GuidedMissile, public ::testing::WithParamInterface<WreckCase> {};

TEST_P(WreckRule, OnlyActiveCollidersBelowCount) {
  const WreckCase& c = GetParam();
  eng::GameObject& t = tagged("target", "Enemy", {0, 0, 30});
  t.addComponent<eng::CapsuleCollider>()->setEnabled(c.rootOn);
  eng::GameObject& child = make("child", {0, 0, 30}, &t);
  eng::GameObject& holder = c.grandchild ? make("grandchild", {0, 0, 30}, &child) : child;
  holder.addComponent<eng::CapsuleCollider>()->setEnabled(c.childOn);
  child.setActive(c.childActive);
  auto& m = missile<game::MoverMYMissile>();
  m.Seeker = true;
  step(m.DurationLock + 2);
  EXPECT_EQ(m.Target.get() == &t, c.target) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, WreckRule,
                         ::testing::Values(WreckCase{"root off, child on", false, true, true, false, true},
                                           WreckCase{"root off, grandchild on", false, true, true, true, true},
                                           WreckCase{"root off, child off", false, false, true, false, false},
                                           WreckCase{"root off, enabled one under an inactive child", false, true,
                                                     false, true, false},
                                           WreckCase{"root on, child off", true, false, true, false, true}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
