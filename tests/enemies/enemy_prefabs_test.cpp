// The shipped enemy prefabs as a player meets them: each one, placed near the excavator,
// opens fire on it with every weapon it carries, shows on the minimap, has a health bar and
// something left when it dies; a missile site fires only within its range and falls silent
// when it is dead.
#include <gtest/gtest.h>

#include "enemies/emplacement_fire_control.h"
#include "enemies/emplacement_health.h"
#include "enemies/manage_health.h"
#include "engine/audio/audio_source.h"
#include "engine/kit/minimap_marker.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/asset_database.h"
#include "weapons/damage_manager.h"
#include "enemies/helicopter_behaviour.h"
#include "enemies/patrol_route.h"
#include "tests/support/world_fixture.h"
#include "weapons/shoot_bullet.h"
#include "weapons/shoot_guide_missile.h"
#include "weapons/shoot_tracer.h"

namespace game {

/// A site's health that only says whether it is dead.
class Hulk : public eng::Behaviour, public Damageable {
 public:
  // Set by the test itself: TakeDamage() ignores every hit, so what IsDead() answers changes with
  // this field alone.
  bool dead = false;
  void TakeDamage(int, eng::GameObject*) override {}
  bool IsDead() const override { return dead; }
  static void describe(eng::Describe<Hulk>&) {}
};
ENG_REGISTER(Hulk);

namespace {

// Sets the scene that the enemies meet: prefabs come from the source assets, and a target stands
// at the origin before any enemy is placed.
class Prefabs : public eng::test::World {
 protected:
  Prefabs() {
    eng::AssetDatabase::setRoot(ROBODIG_SOURCE_ASSETS);
    // Two objects answer to "Player": this one by name, switched off, and the car by tag, active.
    // The car is therefore the one the tests move about as the target.
    robot = &make("Player", {0, 0, 0});
    robot->setActive(false);
    car = &make("Tank", {0, 0, 0});
    car->tag = "Player";
    step();
  }
  // A prefab that fails to load is reported here and gives null, so callers check the pointer
  // before they use it.
  eng::GameObject* place(const std::string& path, eng::Vec3 at) {
    auto tmpl = eng::AssetDatabase::prefab(path);
    EXPECT_TRUE(tmpl) << tmpl.error();
    return tmpl ? world.instantiate(*tmpl.value(), at, eng::Quat{1, 0, 0, 0}) : nullptr;
  }
  // Counts live objects with exactly the name an instance gets, such as "bullet_enemy(Clone)".
  // Rounds that are already gone from the world are not counted.
  int spawned(const std::string& name) {
    int n = 0;
    for (eng::GameObject* g : world.liveObjects()) n += g->name == name + "(Clone)";
    return n;
  }
  eng::GameObject *robot, *car;
};

// `round` is the prefab name handed to spawned(), and `seconds` is how long the unit is given to
// open fire: 2 means 120 steps.
struct Unit {
  const char* path;
  const char* round;  // what it fires at the excavator 40 m away
  float seconds;
};
class EnemyPrefab : public Prefabs, public ::testing::WithParamInterface<Unit> {};

TEST_P(EnemyPrefab, OpensFireShowsOnTheMapAndHasABarAndAWreck) {
  const Unit u = GetParam();
  eng::GameObject* unit = place(u.path, {0, 0, 40});
  ASSERT_TRUE(unit);
  EXPECT_TRUE(unit->get<eng::MinimapMarker>());
  EXPECT_EQ(unit->tag, "Enemy") << "the player's seekers lock on to it";
  // A unit has one of two health components, and each keeps its bar and its remains in different
  // fields, so each gets its own check.
  if (auto* hp = unit->get<EmplacementHealth>()) {
    EXPECT_TRUE(hp->healthBar && hp->explosionEffect && hp->wreck);
  } else {
    auto* mh = unit->get<ManageHealth>();
    ASSERT_TRUE(mh);
    EXPECT_TRUE(mh->healthBar && mh->explosionEffect && mh->explosionPos.size() >= 1 && mh->explosionPos[0]);
    EXPECT_GT(mh->health, 0);
  }
  // Sound is checked after every step because a short shot may have ended by the last one. The
  // rounds are counted once, at the end, so at least one must still be live then; keep that in
  // mind when changing a unit's seconds.
  bool heard = false;
  for (int f = 0; f < int(u.seconds * 60); ++f) {
    step();
    for (eng::AudioSource* a : unit->getAllInChildren<eng::AudioSource>(true)) heard |= a->isPlaying();
  }
  EXPECT_GT(spawned(u.round), 0) << u.path;
  EXPECT_TRUE(heard) << "its shots are heard";
  for (const eng::LogLine& l : eng::Log::lines()) EXPECT_FALSE(l.error) << l.text;
}

INSTANTIATE_TEST_SUITE_P(Shipped, EnemyPrefab,
                         ::testing::Values(Unit{"prefabs/enemies/gun_nest.json", "bullet_enemy", 2},
                                           Unit{"prefabs/enemies/turret.json", "bullet_enemy", 2},
                                           Unit{"prefabs/enemies/patrol_truck.json", "bullet_enemy", 2},
                                           Unit{"prefabs/enemies/patrol_boat.json", "bullet_enemy", 2},
                                           Unit{"prefabs/enemies/missile_launcher.json", "bullet_minirocket", 4},
                                           Unit{"prefabs/enemies/tracer_mortar.json", "tracer_round", 6}));

// The car starts at the origin, right on the site, so it is moved out of range before the first
// step. Once it is back inside, one step sets shootable and the next fires. A rocket that soon
// shows that waiting out of range did not hold up the reload.
TEST_F(Prefabs, AMissileSiteFiresWithinItsRangeAndFallsSilentWhenDead) {
  eng::GameObject* site = place("prefabs/enemies/missile_launcher.json", {0, 0, 0});
  ASSERT_TRUE(site);
  auto* fc = site->get<EmplacementFireControl>();
  auto* launcher = site->get<ShootGuideMissile>();
  ASSERT_TRUE(fc && launcher && fc->launcher.get() == launcher);
  car->transform().setPosition({0, 0, fc->range + 1});
  stepSeconds(4);
  EXPECT_FALSE(launcher->shootable);
  EXPECT_EQ(spawned("bullet_minirocket"), 0);
  car->transform().setPosition({0, 0, fc->range - 1});
  step();
  EXPECT_TRUE(launcher->shootable);
  step();
  EXPECT_EQ(spawned("bullet_minirocket"), 1) << "the clock ran on while out of range";
}

// The fire control is given the launcher alone. The tracer and the gun sit on child objects, so
// finding them switched off shows that it reaches the weapons below the site by itself.
TEST_F(Prefabs, AFireControlSilencesEveryWeaponOfADeadSite) {
  // A site whose wreck stays in the scene (a SAM site): only its dead flag tells.
  eng::GameObject& site = make("Site", {0, 0, 30});
  Hulk* hulk = site.addComponent<Hulk>();
  auto* launcher = site.addComponent<ShootGuideMissile>();
  site.addComponent<EmplacementFireControl>()->launcher = launcher;
  ShootTracer* tracer = make("Mortar", {0, 0, 30}, &site).addComponent<ShootTracer>();
  ShootBullet* gun = make("Gun", {0, 0, 30}, &site).addComponent<ShootBullet>();
  step();
  // Checked while the site is alive, so that the later false can be put down to its death.
  EXPECT_TRUE(launcher->shootable);
  hulk->dead = true;
  step();
  EXPECT_FALSE(launcher->shootable);
  EXPECT_FALSE(launcher->enabled() || tracer->enabled() || gun->enabled());
}

// The patrol points lie at z 150, behind the start at z 120, so following the route would not
// bring the gunship nearer. A drop of more than 20 in z therefore has to come from its attack run.
TEST_F(Prefabs, AGunshipComesInFiringAndThePlayersRoundsBringItDown) {
  eng::GameObject* heli = place("prefabs/enemies/helicopter.json", {0, 25, 120});
  ASSERT_TRUE(heli);
  heli->transform().setEulerAngles({0, 180, 0});  // nose toward the excavator
  eng::GameObject& route = make("Route");
  auto* r = route.addComponent<PatrolRoute>();
  for (float x : {-40.f, 40.f}) r->patrolPoints.emplace_back(make("Point", {x, 25, 150}, &route).addComponent<PatrolPoint>());
  heli->get<HelicopterBehaviour>()->patrolRoute = r;
  EXPECT_EQ(heli->tag, "Enemy") << "the player's seekers lock on to it";
  EXPECT_TRUE(heli->get<eng::MinimapMarker>());
  auto* hp = heli->get<DamageManager>();
  ASSERT_TRUE(hp);
  const float z0 = heli->transform().position().z;
  step(60 * 4);
  EXPECT_LT(heli->transform().position().z, z0 - 20) << "it runs in at the excavator";
  EXPECT_GT(spawned("bullet_minirocket"), 0) << "and fires on the way";
  // A player's round into the body takes hit points off.
  const int before = hp->HP;
  auto round = eng::AssetDatabase::prefab("prefabs/weapons/player_bullet.json");
  ASSERT_TRUE(round);
  eng::GameObject* shot = world.instantiate(*round.value(), heli->transform().position() + eng::Vec3(0, 0, -6),
                                            eng::Quat{1, 0, 0, 0});
  // The round starts 6 m in front of the body and covers 1 m a step at 60 m/s, so 20 steps leave
  // ample time to hit, even as the gunship moves.
  if (auto* rb = shot->get<eng::Rigidbody>()) rb->setVelocity({0, 0, 60});
  step(20);
  EXPECT_LT(hp->HP, before);
}

}  // namespace
}  // namespace game
