// Enemy emplacement fire: the gun's bursts and rests, its range and which forms it fires at,
// the missile launcher's missiles and bullet pairs and what switching fire off keeps, the
// mortar's first and periodic tracer rounds; every round names its shooter, and a shooter
// missing its forms or muzzles says so once and stays idle.
#include <gtest/gtest.h>

#include "enemies/emplacement_health.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/particle_system.h"
#include "engine/scene/asset_database.h"
#include "tests/support/world_fixture.h"
#include "weapons/damage.h"
#include "weapons/mover_guide_missile.h"
#include "weapons/shoot_bullet.h"
#include "weapons/shoot_guide_missile.h"
#include "weapons/shoot_tracer.h"

namespace game {
namespace {

class Emplacement : public eng::test::World {
 protected:
  Emplacement() {
    // The robot waits hidden while the excavator is in play, as in the excavator levels.
    robot = &make("Player", {0, 0, 0});
    robot->tag = "Untagged";
    robot->setActive(false);
    car = &make("Tank", {0, 0, 0});
    car->tag = "Player";
    round = &make("Round");
    round->setActive(false);
    round->addComponent<Damage>();
    step();
  }
  int copies(const std::string& name) {
    int n = 0;
    for (eng::GameObject* g : world.liveObjects()) n += g->name == name + "(Clone)" && !g->isDestroyed();
    return n;
  }
  std::vector<eng::GameObject*> shots(const std::string& name) {
    std::vector<eng::GameObject*> out;
    for (eng::GameObject* g : world.liveObjects())
      if (g->name == name + "(Clone)" && !g->isDestroyed()) out.push_back(g);
    return out;
  }
  ShootBullet& gun(eng::Vec3 at) {
    ShootBullet& g = makeWith<ShootBullet>("Gun", at);
    g.bullet = round;
    return g;
  }
  eng::GameObject *robot, *car, *round;
};

TEST_F(Emplacement, GunFiresFiveRoundsABurstThenRestsTwoSeconds) {
  gun({0, 0, 50});
  // Rounds live 5 s, so what each second adds is counted by the shots' names going up.
  std::vector<int> perSecond;
  int spawned = 0;
  for (int s = 0; s < 9; ++s) {
    int before = spawned;
    for (int f = 0; f < 60; ++f) {
      const int alive = copies("Round");
      step();
      spawned += std::max(0, copies("Round") - alive);
    }
    perSecond.push_back(spawned - before);
  }
  // The first burst's first shot waits a shot interval from the start; later bursts open
  // with a shot, the last one lying a whole rest behind.
  EXPECT_EQ(perSecond[0], 4);
  for (int s : {1, 2, 4, 5, 7, 8}) EXPECT_EQ(perSecond[size_t(s)], 0) << "second " << s << " rests";
  EXPECT_EQ(perSecond[3], 5) << "0.2 s apart in a 1 s burst";
  EXPECT_EQ(perSecond[6], 5);
}

// (robot distance, robot shown, excavator distance, excavator shown) -> rounds per shot
struct Reach {
  float robotAt;
  bool robotShown;
  float carAt;
  bool carShown;
  int perShot;
};
class GunReach : public Emplacement, public ::testing::WithParamInterface<Reach> {};

TEST_P(GunReach, FiresAtEachShownFormWhenEitherIsInRange) {
  const Reach r = GetParam();
  robot->transform().setPosition({r.robotAt, 0, 0});
  robot->setActive(r.robotShown);
  robot->tag = r.robotShown ? "Player" : "Untagged";
  car->transform().setPosition({-r.carAt, 0, 0});
  car->setActive(r.carShown);
  car->tag = r.carShown && !r.robotShown ? "Player" : "Untagged";
  ShootBullet& g = gun({0, 0, 0});
  stepSeconds(0.25f);  // one shot: the first leaves after 0.2 s
  EXPECT_EQ(copies("Round"), r.perShot);
  if (r.perShot == 0) {
    EXPECT_EQ(g.shootingTime, 0) << "out of range the burst clock stands still";
  }
  for (eng::GameObject* s : shots("Round")) {
    const eng::Vec3 aimed = s->transform().forward();
    const eng::Vec3 toRobot = glm::normalize(robot->transform().position() + eng::Vec3(0, 2, 0));
    const eng::Vec3 toCar = glm::normalize(car->transform().position() + eng::Vec3(0, 2, 0));
    const float best = std::max(glm::dot(aimed, toRobot) * r.robotShown, glm::dot(aimed, toCar) * r.carShown);
    EXPECT_GT(best, 0.9f) << "within the 3 m scatter of a shown form";
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, GunReach,
                         ::testing::Values(Reach{150, true, 90, false, 1},   // robot shown, only the car in range
                                           Reach{150, false, 90, true, 1},   // the car shown and in range
                                           Reach{60, true, 60, true, 2},     // both shown: one round each
                                           Reach{100, false, 100, true, 1},  // exactly at range still fires
                                           Reach{101, true, 120, true, 0}));

TEST_F(Emplacement, EveryRoundNamesItsUnitAndNeverHurtsIt) {
  // A nest: its body and collider on the root, the gun at the centre of its box, where the
  // rounds appear inside the nest's own collider.
  eng::GameObject& nest = make("Nest", {0, 0, 30});
  nest.addComponent<eng::Rigidbody>()->setIsKinematic(true);
  nest.addComponent<eng::BoxCollider>()->setSize({4, 4, 4});
  EmplacementHealth* hp = nest.addComponent<EmplacementHealth>();
  hp->health = 10;
  eng::AssetDatabase::setRoot(ROBODIG_SOURCE_ASSETS);
  auto bullet = eng::AssetDatabase::prefab("prefabs/weapons/enemy_bullet.json");
  ASSERT_TRUE(bullet) << bullet.error();
  eng::GameObject& muzzle = make("Muzzle", {0, 0, 30}, &nest);
  ShootBullet* g = muzzle.addComponent<ShootBullet>();
  g->bullet = bullet.value();
  stepSeconds(1);
  ASSERT_GT(copies("bullet_enemy"), 0);
  for (eng::GameObject* s : shots("bullet_enemy")) EXPECT_EQ(s->get<Damage>()->Owner.get(), &nest);
  EXPECT_EQ(hp->health, 10) << "no round of the nest hurts the nest";
}

struct Missing {
  bool robot, car;
  const char* line;
};
class GunMissing : public Emplacement, public ::testing::WithParamInterface<Missing> {};

TEST_P(GunMissing, AGunWithoutBothFormsSaysSoOnceAndStaysIdle) {
  if (!GetParam().robot) robot->name = "Parked";
  if (!GetParam().car) car->name = "Parked";
  gun({0, 0, 10});
  stepSeconds(2);
  EXPECT_EQ(copies("Round"), 0);
  EXPECT_EQ(loggedCount(GetParam().line), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, GunMissing,
    ::testing::Values(Missing{true, false, "ShootBullet on 'Gun': no playercar form to aim at; it stays idle"},
                      Missing{false, true, "ShootBullet on 'Gun': no player form to aim at; it stays idle"}));

class MissileSite : public Emplacement {
 protected:
  ShootGuideMissile& launcher(eng::Vec3 at) {
    eng::GameObject& site = make("Site", at);
    site.addComponent<eng::Rigidbody>()->setIsKinematic(true);
    ShootGuideMissile* l = site.addComponent<ShootGuideMissile>();
    missile = &make("Missile");
    missile->setActive(false);  // a template: its own fuse never starts
    missile->addComponent<Damage>();
    missile->addComponent<MoverGuideMissile>();
    l->missile = missile;
    l->bullet = round;
    l->shootPos = &make("Rail", at + eng::Vec3(0, 3, 0), &site).transform();
    for (float side : {-1.f, 1.f}) {
      eng::GameObject& m = make("Barrel", at + eng::Vec3(side * 2, 1, 0), &site);
      l->shootBulletPos.emplace_back(&m.transform());
      eng::ParticleSystem* flash = m.addComponent<eng::ParticleSystem>();
      flash->emission = false;
      l->muzzles.emplace_back(flash);
    }
    return *l;
  }
  eng::GameObject* missile = nullptr;
};

TEST_F(MissileSite, AMissileEveryThreeSecondsAndParallelPairsFromBothMuzzles) {
  car->transform().setPosition({0, 0, 60});
  ShootGuideMissile& l = launcher({0, 0, 0});
  l.shootable = true;
  int frames = 0;
  while (copies("Round") == 0 && frames < 60) step(), ++frames;
  EXPECT_NEAR(world.time().time, 0.3f, 0.02f);
  auto pair = shots("Round");
  ASSERT_EQ(pair.size(), 2u);
  EXPECT_TRUE(l.muzzles[0]->emission && l.muzzles[1]->emission) << "flash in the frame the pair leaves";
  EXPECT_NEAR(glm::dot(pair[0]->transform().forward(), pair[1]->transform().forward()), 1, 1e-5f);
  EXPECT_EQ(pair[0]->transform().position(), l.shootBulletPos[0]->position());
  EXPECT_EQ(pair[1]->transform().position(), l.shootBulletPos[1]->position());
  step();
  EXPECT_FALSE(l.muzzles[0]->emission || l.muzzles[1]->emission) << "and only then";
  stepSeconds(6.1f - world.time().time);
  EXPECT_EQ(copies("Missile"), 2) << "at 3+ and 6+ s";
  // The copies of these inactive templates stay inactive, so none expires: every pair is here.
  EXPECT_NEAR(copies("Round"), 2 * 19, 2) << "a pair every 0.3 s";
}

TEST_F(MissileSite, MissilesHomeOnTheFormInUseAndNameTheirSite) {
  car->transform().setPosition({0, 0, 60});
  ShootGuideMissile& l = launcher({0, 0, 0});
  l.shootable = true;
  stepSeconds(3.1f);
  auto m = shots("Missile");
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0]->get<MoverGuideMissile>()->Target.get(), car) << "the excavator, not the parked robot";
  EXPECT_EQ(m[0]->get<MoverGuideMissile>()->Owner.get(), &l.gameObject());
  EXPECT_EQ(m[0]->get<Damage>()->Owner.get(), &l.gameObject());
  EXPECT_EQ(l.targetTrans.get(), &car->transform());
}

TEST_F(MissileSite, FireOffSpawnsNothingButTheMissileClockRunsOn) {
  car->transform().setPosition({0, 0, 60});
  ShootGuideMissile& l = launcher({0, 0, 0});
  stepSeconds(5);
  EXPECT_EQ(copies("Missile") + copies("Round"), 0);
  EXPECT_FALSE(l.muzzles[0]->emission || l.muzzles[1]->emission);
  l.shootable = true;
  step();
  EXPECT_EQ(copies("Missile"), 1) << "the first frame fire is allowed";
}

TEST_F(MissileSite, ALauncherShortOfMuzzlesSaysSoOnceAndStaysIdle) {
  ShootGuideMissile& l = launcher({0, 0, 0});
  l.shootable = true;
  l.muzzles.pop_back();
  stepSeconds(4);
  EXPECT_EQ(copies("Missile") + copies("Round"), 0);
  EXPECT_EQ(
      loggedCount("ShootGuideMissile on 'Site': needs shootPos, two shootBulletPos and two muzzles; it stays idle"), 1);
  l.muzzles = {l.muzzles[0], l.muzzles[0]};
  l.shootBulletPos.resize(1);
  stepSeconds(4);
  EXPECT_EQ(copies("Missile") + copies("Round"), 0);
}

TEST_F(Emplacement, MortarLobsItsFirstTracerAtFiveSecondsThenEveryThirtyWithTenTimesThePush) {
  eng::GameObject& tracer = make("Tracer");
  eng::Rigidbody* body = tracer.addComponent<eng::Rigidbody>();
  body->setUseGravity(false);
  tracer.addComponent<eng::SphereCollider>();
  tracer.setActive(false);
  eng::GameObject& mortar = make("Mortar", {0, 0, 0});
  mortar.transform().setRotation(eng::euler({-45, 0, 0}));
  mortar.addComponent<ShootTracer>()->tracerObj = &tracer;
  auto speedOfNewest = [&] {
    auto s = shots("Tracer");
    return s.empty() ? 0.f : glm::length(s.back()->get<eng::Rigidbody>()->velocity());
  };
  stepSeconds(4.9f);
  EXPECT_EQ(copies("Tracer"), 0);
  stepSeconds(0.2f);
  ASSERT_EQ(copies("Tracer"), 1);
  const float first = speedOfNewest();
  EXPECT_GT(first, 0);
  EXPECT_GT(shots("Tracer")[0]->get<eng::Rigidbody>()->velocity().y, 0) << "along the raised barrel";
  stepSeconds(29.8f);
  EXPECT_EQ(copies("Tracer"), 1);
  stepSeconds(0.2f);
  ASSERT_EQ(copies("Tracer"), 2);
  EXPECT_NEAR(speedOfNewest() / first, 10, 0.1f);
  EXPECT_EQ(mortar.get<ShootTracer>()->obj.get(), shots("Tracer").back());
}

}  // namespace
}  // namespace game
