// Turrets: the head follows the form in use in yaw while the robot is within 80 m (the
// excavator winning when both are out), keeps its heading with nothing to turn to; at 0
// health an emplacement leaves its wreck, which is thrown up once.
#include <gtest/gtest.h>

#include "enemies/ai_destroyed_turret.h"
#include "enemies/emplacement_health.h"
#include "enemies/rotate_turret.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/asset_database.h"
#include "tests/support/world_fixture.h"
#include "weapons/shoot_bullet.h"

namespace game {
namespace {

// Checks how a turret head picks its target and heading, and what a destroyed emplacement leaves
// behind. The fixture puts a shown robot and a hidden excavator around a head at the origin; the
// tests move, show or hide the two, run for a second and read the yaw. The wreck tests work apart
// from that head: one shoots down a turret loaded from its prefab and follows the wreck it leaves,
// the other steps a wreck that has no rigid body.
class Turret : public eng::test::World {
 protected:
  Turret() {
    robot = &make("Player", {0, 0, 50});
    car = &make("Tank", {0, 0, -50});
    car->setActive(false);
    head = &makeWith<RotateTurret>("Head", {0, 0, 0});
  }
  // Signed, so a heading slightly to the left of +z reads just below 0 and not near 360, which
  // would fail the checks around 0.
  float yaw() const { return eng::signedAngle(head->transform().eulerAngles().y); }
  eng::GameObject *robot, *car;
  RotateTurret* head;
};

// (robot at x, robot shown, excavator shown) -> heading after a second
struct Aim {
  float robotX;
  bool robotShown, carShown;
  float yaw;
  const char* why;
};
class TurretAim : public Turret, public ::testing::WithParamInterface<Aim> {};

TEST_P(TurretAim, FollowsTheFormInUseWhileTheRobotIsWithinReach) {
  const Aim a = GetParam();
  // The head stands at the origin, so robotX is also the robot's distance. The robot lies along x
  // (heading 90 or -90) and the excavator behind at 180, so the yaw alone shows which one was
  // followed.
  robot->transform().setPosition({a.robotX, 0, 0});
  robot->setActive(a.robotShown);
  car->transform().setPosition({0, 0, -30});
  car->setActive(a.carShown);
  stepSeconds(1);
  EXPECT_NEAR(yaw(), a.yaw, 0.5f) << a.why;
}

INSTANTIATE_TEST_SUITE_P(Forms, TurretAim,
                         ::testing::Values(Aim{80.f, true, false, 90, "80.0 m is still tracked"},
                                           Aim{80.01f, true, false, 0, "beyond reach it keeps its heading"},
                                           Aim{40, true, true, 180, "both shown: the excavator"},
                                           Aim{40, false, true, 180, "only the excavator"},
                                           Aim{-40, false, false, 0, "neither shown: the last offset (none yet)"}));

// Following the excavator at x -10 would give a yaw of -90. The heading stays at 0 because the
// range is measured to the robot, 200 m away, even though it is inactive.
TEST_F(Turret, TheReachIsTheRobotsEvenWhileTheExcavatorIsOut) {
  robot->transform().setPosition({200, 0, 0});
  robot->setActive(false);
  car->setActive(true);
  car->transform().setPosition({-10, 0, 0});
  stepSeconds(1);
  EXPECT_NEAR(yaw(), 0, 0.01f) << "the excavator is near, but the parked robot is out of reach";
}

TEST_F(Turret, AFormStraightAboveGivesNoHeadingAndTheHeadKeepsItsOwn) {
  // Starts at 45 because a head that wrongly took a zero offset as +z would end at 0, and from a
  // start at 0 that would go unnoticed.
  head->transform().setRotation(eng::euler({0, 45, 0}));
  robot->transform().setPosition({0, 10, 0});
  stepSeconds(1);
  EXPECT_NEAR(yaw(), 45, 0.01f) << "not swung round to +z";
  // Height plays no part in the yaw: 10 m up and 20 m ahead is still heading 0.
  robot->transform().setPosition({0, 10, 20});
  stepSeconds(1);
  EXPECT_NEAR(yaw(), 0, 0.5f);
}

TEST_F(Turret, ADestroyedTurretLeavesItsWreckWhichIsThrownUp) {
  // The asset root has to be set before the prefab is loaded from it.
  eng::AssetDatabase::setRoot(ROBODIG_SOURCE_ASSETS);
  auto tmpl = eng::AssetDatabase::prefab("prefabs/enemies/turret.json");
  ASSERT_TRUE(tmpl) << tmpl.error();
  eng::GameObject* turret = world.instantiate(*tmpl.value(), {5, 0, 5}, eng::Quat{1, 0, 0, 0});
  EmplacementHealth* hp = turret->get<EmplacementHealth>();
  ASSERT_TRUE(hp && hp->healthBar);
  // This reference turns false once the turret is destroyed, while the plain pointers turret and
  // hp would dangle. That is why hp is not used after the step that removes the turret.
  const eng::Ref<eng::GameObject> alive(turret);
  step();
  // Leaves about one point of health, so the turret survives this hit and the next single point
  // kills it.
  hp->TakeDamage(int(hp->health) - 1, nullptr);
  step();
  EXPECT_TRUE(alive);
  EXPECT_LT(hp->healthBar->localScale().x, 0.1f) << "the bar shows what is left";
  hp->TakeDamage(1, nullptr);
  EXPECT_TRUE(hp->IsDead());
  step();
  EXPECT_FALSE(alive) << "the turret, its head and gun go";
  eng::GameObject* wreck = nullptr;
  for (eng::GameObject* g : world.liveObjects())
    if (g->name == "TurretWreck(Clone)") wreck = g;
  ASSERT_TRUE(wreck);
  const float y0 = wreck->transform().position().y;
  // Three frames are 0.05 s, and the step that made the wreck adds at most one more, so the 0.1 s
  // of gravity allowed below leaves some slack.
  step(3);
  eng::Rigidbody* body = wreck->get<eng::Rigidbody>();
  // 100 N for one 0.02 s step: 2 N s on the wreck's mass, less what gravity took since.
  EXPECT_GT(body->velocity().y, 2 / body->mass() - 9.81f * 0.1f);
  EXPECT_GT(wreck->transform().position().y, y0);
}

// Without a rigid body there is nothing to push, so the wreck logs the problem once stepped and
// neither rises nor falls.
TEST_F(Turret, AWreckWithoutABodySaysSoAndStaysPut) {
  eng::GameObject& wreck = make("Bare", {1, 0, 1});
  wreck.addComponent<AIDestroyedTurret>();
  step();
  EXPECT_TRUE(logged("AIDestroyedTurret on 'Bare': no rigid body to throw up"));
  EXPECT_EQ(wreck.transform().position(), eng::Vec3(1, 0, 1));
}

}  // namespace
}  // namespace game
