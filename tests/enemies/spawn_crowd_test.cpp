// Spawners and crowds: the spawner's pace in frames, its count of live enemies (a dead walker
// wearing the tag does not count), the drop area and the copies' scale; the crowd walker's
// quarter turns at a blocked sensor line and its one death on any contact.
#include <gtest/gtest.h>

#include "enemies/enemy_script.h"
#include "enemies/population_script.h"
#include "enemies/spawner.h"
#include "engine/anim/animator.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "weapons/damage_control.h"
#include "tests/support/world_fixture.h"

namespace game {
namespace {

// Steps a small test world frame by frame to check the enemy spawner and the crowd walker. The
// Spawning tests set up a spawner with a bare template, run a known number of frames and pick out
// the copies by name to check their number, place and scale; one test counts live enemies among
// dead bodies instead. The Crowd tests build walkers with a box and two sensor points, then put a
// wall in their way or drop rocks on them.
class Spawning : public eng::test::World {
 protected:
  Spawner& spawner(int every, int limit, int radiun, eng::Vec3 at = {0, 0, 0}) {
    // The template stands far off and untagged, so only its copies count.
    tmpl = &make("Crate", {0, -500, 0});
    Spawner& s = *make("Spawner", at).addComponent<Spawner>();
    s.Objectman = tmpl;
    s.timeSpawnMax = every;
    s.enemyCount = limit;
    s.radiun = radiun;
    return s;
  }
  // Matches the name given to instantiated copies, so the template "Crate" is left out, as are
  // templates from earlier spawner() calls. The result is a separate list, which lets callers
  // destroy the copies while looping over it.
  std::vector<eng::GameObject*> copies() {
    std::vector<eng::GameObject*> out;
    for (eng::GameObject* g : world.liveObjects())
      if (g->name == "Crate(Clone)") out.push_back(g);
    return out;
  }
  eng::GameObject* tmpl = nullptr;
};

TEST_F(Spawning, ItSpawnsEveryTimeSpawnMaxFramesTen_WhenUnset_WhileBelowTheLimit) {
  // An interval of 0 falls back to 10 frames: 35 frames give spawns at 10, 20 and 30, so 3. A
  // first copy on frame 1 would make it 4, so a full interval has to pass first.
  struct Case {
    int every, frames, expected;
  } cases[] = {{0, 35, 3}, {1, 5, 5}, {4, 12, 3}};
  for (const Case& c : cases) {
    Spawner& s = spawner(c.every, 100, 5);
    step(c.frames);
    for (eng::GameObject* g : copies()) EXPECT_EQ(g->tag, "Untagged");
    EXPECT_EQ(int(copies().size()), c.expected) << "every " << c.every << " over " << c.frames << " frames";
    for (eng::GameObject* g : copies()) world.destroyImmediate(*g);
    // A spawner left running would add its copies to the next case's count.
    world.destroyImmediate(s.gameObject());
  }
  spawner(1, 0, 5);
  step(20);
  EXPECT_TRUE(copies().empty()) << "a limit of 0 spawns nothing";
  // Tagged copies count toward the limit.
  Spawner& tagged = spawner(1, 4, 5);
  // Copies carry the template's tag, and the template itself already counts as 1. Three spawns
  // bring the count to 4, which is no longer below the limit, so the rest of the 20 frames add
  // nothing.
  tmpl->tag = "Enemy";
  tmpl->transform().setPosition({0, -900, 0});
  step(20);
  EXPECT_EQ(int(copies().size()) + 1, 4) << "the tagged template and three copies make four";
  (void)tagged;
}

TEST_F(Spawning, CopiesDropFromTwentyMetresAboveTheAreaScaledFiveToNineteen) {
  spawner(1, 200, 6, {10, 2, -4});
  step(150);
  // The copies are untagged, so they never count toward the limit of 200, and one spawn per frame
  // gives exactly 150.
  ASSERT_EQ(copies().size(), 150u);
  for (eng::GameObject* g : copies()) {
    const eng::Vec3 p = g->transform().position();
    // The template has no rigid body, so copies stay where they were spawned and the height can be
    // compared exactly: 2 + 20.
    EXPECT_EQ(p.y, 22.f);
    // The offsets run from -6 to 5, not to 6: the upper end of the area is left out.
    EXPECT_GE(p.x - 10, -6.f);
    EXPECT_LE(p.x - 10, 5.f);
    EXPECT_GE(p.z + 4, -6.f);
    EXPECT_LE(p.z + 4, 5.f);
    const float u = g->transform().localScale().x;
    EXPECT_TRUE(u >= 5 && u <= 19 && u == std::floor(u)) << u;
    EXPECT_EQ(g->transform().rotation(), eng::Quat(1, 0, 0, 0));
  }
}

TEST_F(Spawning, ANoughtOrNegativeAreaDropsStraightAbove) {
  for (int r : {0, -5}) {
    Spawner& s = spawner(1, 10, r, {3, 0, 3});
    step(5);
    for (eng::GameObject* g : copies()) {
      EXPECT_EQ(g->transform().position(), eng::Vec3(3, 20, 3)) << "radiun " << r;
      world.destroyImmediate(*g);
    }
    world.destroyImmediate(s.gameObject());
  }
}

TEST_F(Spawning, DeadEnemiesLyingInTheSceneDoNotStopIt) {
  // Walkers wear the tag "Enemy" while their bodies lie about; only live ones count.
  std::vector<EnemyScript*> walkers;
  for (int i = 0; i < 3; ++i) {
    eng::GameObject& w = make("Walker" + std::to_string(i), {float(i) * 5, 0, 30});
    w.tag = "Enemy";
    walkers.push_back(w.addComponent<EnemyScript>());
    w.addComponent<DamageControl>();
  }
  Spawner& s = spawner(1, 3, 5);
  s.Objectman = nullptr;  // counting only
  step(3);
  EXPECT_EQ(s.LiveEnemies(), 3);
  // Far more damage than a walker is expected to survive. The count must drop from 3 to 2 in the
  // same frame, before any step has run.
  walkers[0]->TakeDamage(100000, nullptr);
  EXPECT_EQ(s.LiveEnemies(), 2) << "dead at once";
  step();  // its receiver leaves the body, which lies on, tagged
  ASSERT_NE(world.find("Walker0"), nullptr);
  EXPECT_EQ(world.find("Walker0")->tag, "Enemy");
  EXPECT_EQ(s.LiveEnemies(), 2) << "the body is not counted";
  EXPECT_EQ(s.LiveEnemies(), 2) << "the dead walker's body still wears the tag";
}

class Crowd : public eng::test::World {
 protected:
  PopulationScript& walker(const std::string& name, eng::Vec3 at) {
    eng::GameObject& w = make(name, at);
    w.addComponent<eng::Rigidbody>()->setIsKinematic(true);
    w.addComponent<eng::BoxCollider>()->setSize({0.9f, 2, 0.6f});
    // The sensor line runs from 0.5 m to 2.5 m ahead. It starts beyond the walker's own box, which
    // reaches only 0.3 m forward, so the box cannot block it.
    make("start", {0, 0.6f, 0.5f}, &w);
    make("end", {0, 0.6f, 2.5f}, &w);
    return *w.addComponent<PopulationScript>();
  }
};

TEST_F(Crowd, ABlockedSensorLineTurnsItAQuarterTurnEachFrame) {
  PopulationScript& p = walker("CrowdCivilian", {0, 0, 0});
  step();
  EXPECT_NEAR(p.transform().localEulerAngles().y, 0, 1e-3f) << "clear ahead";
  // The wall fills z 1.8 to 2.2 and y 0 to 2, so it cuts the sensor line at height 0.6. After the
  // quarter turn the line points along x and clears the wall.
  eng::GameObject& wall = make("Wall", {0, 1, 2});
  wall.addComponent<eng::BoxCollider>()->setSize({4, 2, 0.4f});
  step();
  EXPECT_NEAR(p.transform().localEulerAngles().y, 90, 1e-3f);
}

TEST_F(Crowd, AnyContactKillsOnceSoldiersStayBystandersGoAfterThreeSeconds) {
  // walker() builds both alike, so apart from where they stand only the name tells a soldier from
  // a bystander.
  PopulationScript& soldier = walker("CrowdSolider1", {0, 0, 0});
  PopulationScript& civilian = walker("CrowdCivilian1", {10, 0, 0});
  step();
  for (float x : {0.f, 10.f}) {
    eng::GameObject& rock = make("Rock", {x, 6, 0});
    rock.addComponent<eng::SphereCollider>()->setRadius(0.5f);
    rock.addComponent<eng::Rigidbody>();
  }
  // A rock falls 4.5 m before it touches the top of the box at y 1, which takes about 0.96 s.
  // After 90 frames (1.5 s) both are dead, but the bystander's three seconds are not yet up, so
  // its reference is still valid here. It must not be used after the next wait.
  step(90);
  EXPECT_TRUE(soldier.IsDead());
  EXPECT_TRUE(civilian.IsDead());
  EXPECT_FALSE(soldier.gameObject().get<eng::BoxCollider>()->enabled()) << "its box goes off: a second hit finds nothing";
  step(60 * 3);
  EXPECT_NE(world.find("CrowdSolider1"), nullptr) << "a soldier's body stays";
  EXPECT_EQ(world.find("CrowdCivilian1"), nullptr) << "a bystander is cleared away";
}

}  // namespace
}  // namespace game
