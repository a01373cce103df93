// Ground enemies: the walker's squared ranges, chase over the navigation mesh, bursts and
// rests by the game clock, the shared attack flag, death that lowers the objectives once and
// what it switches; the gunman's range, hurt rate and one-hit death; the overlay health bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "enemies/enemy_health_bar.h"
#include "enemies/enemy_script.h"
#include "enemies/flight_system.h"
#include "enemies/terrorist_attack.h"
#include "engine/anim/animator.h"
#include "engine/core/reflect_json.h"
#include "engine/kit/minimap_marker.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/scene/asset_database.h"
#include "engine/services/screen.h"
#include "engine/ui/gui.h"
#include "state/damageable.h"
#include "state/game_manager.h"
#include "state/player_health_manager.h"
#include "tests/state/level_rig.h"
#include "tests/state/saved_store.h"
#include "weapons/damage_control.h"

namespace game {
namespace {

// Runs enemies made from the real prefabs against a small two-level rig, then checks their flags,
// animator parameters, bullets and the damage they do. Tests call `level()` first, since it
// creates the player forms and health that enemies act on, then `ground()` if a navigation mesh is
// needed, and spawn enemies last. Some state outlives a single enemy: `GameManager` is a singleton
// and `EnemyScript::attack` is static, so one walker's attack changes how the others behave.
class Enemies : public test::SavedStore {
 protected:
  Enemies() { eng::AssetDatabase::setRoot(ROBODIG_SOURCE_ASSETS); }

  /// Level 2 of two running with `objectives` left; the robot form ("Player") at the origin.
  void level(int objectives = 3) {
    // Levels count from 1, so 2 picks the second entry passed to `build`, the one that carries
    // `objectives`.
    GameManager::Instance().CurrentLevel = 2;
    rig.build({{3, false, 90}, {objectives, false, 120}});
    step();
    rig.lm->HideInstruction();
    rig.player->transform().setPosition({0, 0, 0});
    health = rig.player->addComponent<PlayerHealthManager>();
    rig.car->addComponent<PlayerHealthManager>();
    rig.car->setActive(false);  // one form in play: the robot
    step();
  }
  void ground() {
    eng::GameObject& g = make("Ground", {0, -0.1f, 0});
    // The slab is 0.2 thick and centred at -0.1, which puts its top at y = 0, where the enemies
    // and the player stand.
    g.addComponent<eng::BoxCollider>()->setSize({200, 0.2f, 200});
    step();
    // A fatal gtest assertion needs a function returning void and leaves only this helper, not the
    // calling test.
    ASSERT_TRUE(eng::NavMesh::build(world, 1u, 0.7f, 2.5f));
  }
  // `maxRange` is a squared distance: the default 2500 means 50 m.
  EnemyScript& walker(eng::Vec3 at, float maxRange = 2500) {
    auto tmpl = eng::AssetDatabase::prefab("prefabs/enemies/enemy_robot.json");
    // A non-fatal check, because this helper returns a reference and gtest's fatal ones do not
    // compile there.
    EXPECT_TRUE(tmpl) << tmpl.error();
    eng::GameObject* go = world.instantiate(*tmpl.value(), at, eng::Quat{1, 0, 0, 0});
    EnemyScript* e = go->get<EnemyScript>();
    e->maxRange = maxRange;
    return *e;
  }
  // Counts the bullets alive now, not those fired so far, so the number drops as they disappear.
  // Objects already marked destroyed are left out.
  int bullets() {
    int n = 0;
    for (eng::GameObject* g : world.liveObjects()) n += g->name == "bullet_enemy(Clone)" && !g->isDestroyed();
    return n;
  }
  bool anim(EnemyScript& e, const char* p) { return e.newRobot->get<eng::Animator>()->getBool(p); }

  test::LevelRig rig{world};
  PlayerHealthManager* health = nullptr;
};

TEST_F(Enemies, RangesAreSquaredAndStrictAndZeroMaxRangeStaysIdle) {
  level();
  EnemyScript& idle = walker({0, 0, 3}, 0);
  EnemyScript& edge = walker({20, 0, 0}, 400);  // squared distance exactly 400
  // 19 squared is 361, inside 400 but well outside the shooting limit of 80, so this one walks
  // without attacking.
  EnemyScript& chaser = walker({0, 0, -19}, 400);
  step(3);
  EXPECT_FALSE(idle.isInRange) << "nothing is nearer than a squared distance of 0";
  EXPECT_FALSE(anim(idle, "walk"));
  EXPECT_FALSE(edge.isInRange);
  EXPECT_TRUE(chaser.isInRange);
  EXPECT_TRUE(anim(chaser, "walk"));
  EXPECT_FALSE(EnemyScript::attack) << "19 m is far outside a squared 80";
  // Exactly at the shooting distance (squared 80) it does not attack; just inside, it does.
  world.clear();
  // Clearing the world removed the objects the old rig points to, so the rig and the level are
  // built again before a new walker is spawned.
  rig = test::LevelRig(world);
  level();
  EnemyScript& atEdge = walker({0, 0, std::sqrt(80.f)}, 400);
  step(2);
  EXPECT_TRUE(atEdge.isInRange);
  // The square of a rounded root can land on either side of 80, and the walker may have moved, so
  // the expected flag is worked out from where it really stands.
  const float sq = glm::dot(atEdge.transform().position(), atEdge.transform().position());
  EXPECT_EQ(EnemyScript::attack, sq < 80.f);
  // 8.9 squared is 79.21, just under the limit.
  atEdge.transform().setPosition({0, 0, 8.9f});
  step(2);
  EXPECT_TRUE(EnemyScript::attack);
}

TEST_F(Enemies, AWalkerChasesTheActiveFormRoundAWallOverTheMesh) {
  level();
  ground();
  // A wall between the walker and the player: the straight line is blocked.
  eng::GameObject& wall = make("Wall", {0, 1.5f, 12});
  wall.addComponent<eng::BoxCollider>()->setSize({12, 3, 1});
  step();
  // `ground()` built the mesh before the wall existed; without this rebuild the path would run
  // straight through it.
  ASSERT_TRUE(eng::NavMesh::build(world, 1u, 0.7f, 2.5f));
  EnemyScript& e = walker({0, 0, 22});
  step();
  float closest = 1e9f, widest = 0;
  for (int f = 0; f < 300; ++f) {
    step();
    const eng::Vec3 p = e.transform().position();
    closest = std::min(closest, glm::length(eng::Vec3{p.x, 0, p.z}));
    // The wall spans x from -6 to 6 at z = 12. Sampling the sideways offset only while the walker
    // passes that depth shows it went round an end, not through the middle.
    if (p.z > 11 && p.z < 13) widest = std::max(widest, std::abs(p.x));
  }
  // Shooting starts at the root of 80, about 8.94 m, so 9.5 leaves a little slack.
  EXPECT_LT(closest, 9.5f) << "it came up to its shooting distance";
  EXPECT_GT(widest, 5.5f) << "it went round the wall's end";
  // The robot form leaves, the vehicle comes: the walker turns to the vehicle.
  rig.player->setActive(false);
  rig.car->setActive(true);
  rig.car->transform().setPosition({30, 0, 0});
  step(2);
  EXPECT_EQ(e.playermain.get(), &rig.car->transform());
}

TEST_F(Enemies, ALoneAttackerFiresBurstsByTheGameClockAndRests) {
  level();
  step(90);  // past the first burst's second: the first attack starts with a rest
  EnemyScript& e = walker({0, 0, 6});
  std::vector<float> shots;
  int seen = 0;
  for (int f = 0; f < 60 * 7; ++f) {
    step();
    const int n = bullets();
    if (n > seen) shots.push_back(world.time().time);
    // Following the count downwards too lets the next shot register as a rise after old bullets
    // have gone.
    seen = n;
  }
  // Fatal, because `shots[0]` is read below.
  ASSERT_GE(shots.size(), 4u);
  EXPECT_TRUE(EnemyScript::attack);
  // 1.5 s are the 90 frames stepped before the walker appeared, 2 s are the rest, and 0.1 s is
  // tolerance.
  EXPECT_GT(shots[0], 1.5f + 2.f - 0.1f) << "a rest of 2 s comes first";
  // Within a burst shots are more than 0.5 s apart; between bursts the gap is over 2 s.
  int rests = 0;
  for (size_t i = 1; i < shots.size(); ++i) {
    const float gap = shots[i] - shots[i - 1];
    EXPECT_GT(gap, 0.5f);
    rests += gap > 2.f;
  }
  EXPECT_GE(rests, 1);
  EXPECT_LE(shots.size(), 8u) << "about two shots per 3 s cycle";
  EXPECT_TRUE(anim(e, "fire"));
}

// The walker's rounds fly at a point 2 m above its target (with no aim error set), and it
// turns toward the target by 20 x deltaTime of the angle left each frame.
TEST_F(Enemies, AWalkerAimsTwoMetresAboveItsTargetAndTurnsAtItsRate) {
  level();
  step(90);
  EnemyScript& e = walker({0, 0, 6});
  e.rndRange = 0;
  eng::GameObject* round = nullptr;
  for (int f = 0; f < 60 * 5 && !round; ++f) {
    step();
    for (eng::GameObject* g : world.liveObjects())
      if (g->name == "bullet_enemy(Clone)" && !g->isDestroyed()) round = g;
  }
  ASSERT_TRUE(round);
  const eng::Vec3 aim = rig.player->transform().position() + eng::Vec3(0, 2, 0);
  const eng::Vec3 from = round->transform().position(), along = round->transform().forward();
  const eng::Vec3 off = aim - from;
  EXPECT_LT(glm::length(off - along * glm::dot(off, along)), 0.05f) << "the round's line passes the aim point";

  // Put the target square to the walker's side and watch one frame of the turn.
  const float dt = world.time().deltaTime;
  const eng::Vec3 here = e.transform().position();
  const eng::Vec3 fwd = e.transform().forward();
  const eng::Vec3 side = glm::cross(eng::Vec3(0, 1, 0), fwd);
  rig.player->transform().setPosition(here + side * 2.f);
  step();
  const eng::Vec3 now = e.transform().forward();
  const float turned = glm::degrees(std::acos(std::clamp(glm::dot(now, fwd), -1.f, 1.f)));
  EXPECT_NEAR(turned, 90 * 20 * dt, 0.5f);
}

TEST_F(Enemies, TheSharedFlagMakesTheFarWalkerFireAndTheNearOneWalk) {
  // Both creation orders are tried because the attack flag is shared, and the result must not
  // depend on which walker updates first.
  for (bool nearFirst : {true, false}) {
    level();
    step(90);
    EnemyScript* a = nullptr;
    EnemyScript* b = nullptr;
    if (nearFirst) {
      a = &walker({0, 0, 6});
      // 20 m is 400 squared: inside the default 2500 but outside 80, so this walker could not
      // raise the flag by its own distance. The one at 6 m (36) does.
      b = &walker({0, 0, -20});
    } else {
      b = &walker({0, 0, -20});
      a = &walker({0, 0, 6});
    }
    const eng::Vec3 aStart = a->transform().position();
    stepSeconds(6);
    // Either sign will do, since the walker may be in a rest at the moment of the check.
    EXPECT_TRUE(anim(*b, "fire") || bullets() > 0) << "B stands and fires (near first " << nearFirst << ")";
    EXPECT_TRUE(anim(*a, "walk")) << "A keeps walking and never fires";
    EXPECT_FALSE(anim(*a, "fire"));
    (void)aStart;
    world.clear();
    rig = test::LevelRig(world);
  }
}

TEST_F(Enemies, DeathLowersTheObjectivesOnceSwitchesItsObjectsAndLeavesTheBody) {
  level(2);
  eng::GameObject& canvas = make("Canvas2");
  canvas.tag = "Maincanvas";
  for (int i = 0; i < 17; ++i) make("C" + std::to_string(i), {0, 0, 0}, &canvas).setActive(false);
  eng::GameObject& rescue = make("RescueGroup");
  rescue.tag = "Rescue";
  make("Prompt", {0, 0, 0}, &rescue).setActive(false);
  eng::GameObject& holder = make("Holder");
  holder.addComponent<eng::MinimapMarker>();
  EnemyScript& e = walker({0, 0, 30});
  EnemyScript& other = walker({5, 0, 30});
  eng::GameObject& body = e.gameObject();
  body.transform().setParent(&holder.transform());
  ASSERT_NE(body.get<eng::MinimapMarker>(), nullptr) << "a walker is on the minimap";
  eng::GameObject* lamp = e.War.get();
  eng::GameObject* fx = e.GpBg.get();
  step();
  e.TakeDamage(40, nullptr);
  EXPECT_FLOAT_EQ(e.enemyhealtsprite[0]->localScale().x, 0.6f);
  EXPECT_FLOAT_EQ(e.enemyhealtsprite[1]->localScale().y, 0.95f);
  body.get<DamageControl>()->ApplyDamage(60);  // what an impact hands the walker's relay
  EXPECT_TRUE(e.isdead);
  EXPECT_EQ(rig.lm->Objectives, 1);
  EXPECT_TRUE(canvas.transform().child(16)->gameObject().activeSelf()) << "the last-objective prompt";
  EXPECT_TRUE(rescue.transform().child(0)->gameObject().activeSelf());
  EXPECT_TRUE(fx->activeSelf());
  EXPECT_FALSE(lamp->activeSelf());
  EXPECT_FALSE(e.enemyhealtsprite[0]->parent()->gameObject().activeSelf());
  EXPECT_EQ(holder.get<eng::MinimapMarker>(), nullptr) << "the holder's marker goes at once";
  EXPECT_EQ(body.get<eng::MinimapMarker>(), nullptr) << "and so does the walker's own";
  EXPECT_NE(other.gameObject().get<eng::MinimapMarker>(), nullptr);
  EXPECT_TRUE(anim(e, "die"));
  for (eng::Collider* c : body.getAllInChildren<eng::Collider>(true)) EXPECT_FALSE(c->enabled());
  e.TakeDamage(50, nullptr);  // a second killing hit in the same frame
  EXPECT_EQ(rig.lm->Objectives, 1);
  step();
  EXPECT_EQ(body.get<EnemyScript>(), nullptr) << "the component is gone";
  EXPECT_EQ(body.get<eng::Rigidbody>(), nullptr);
  EXPECT_FALSE(body.isDestroyed()) << "the body stays";
  EXPECT_TRUE(body.get<DamageControl>()->targetDead());
  eng::sendMessage(other.gameObject(), "ApplyDamage", 100);
  EXPECT_EQ(rig.lm->Objectives, 0);
  EXPECT_TRUE(rig.lm->decided());
  EXPECT_TRUE(rig.lm->won());
}

// The class-wide fields live in the process: a reset clears them and --inspect lists them.
TEST_F(Enemies, ClassWideFieldsAreResetAndInspected) {
  EnemyScript::attack = true;
  FlightSystem::speed = 1;
  eng::Json dump = eng::processObjectsJson();
  EXPECT_EQ(dump["EnemyScript"]["attack"], true);
  EXPECT_FLOAT_EQ(dump["FlightSystem"]["speed"].get<float>(), 1);
  eng::resetProcess();
  EXPECT_FALSE(EnemyScript::attack);
  EXPECT_FLOAT_EQ(FlightSystem::speed, 2000);
}

// One hit reaches a walker (the prefab carries a DamageControl beside its EnemyScript) by any
// of its routes and costs it the hit's amount, once.
TEST_F(Enemies, EveryRouteOfAHitCostsAWalkerTheAmountOnce) {
  level();
  struct Route {
    const char* name;
    std::function<void(eng::GameObject&)> hit;
    float healthLeft;
  };
  const Route routes[] = {
      {"the \"ApplyDamage\" message", [](eng::GameObject& w) { eng::sendMessage(w, "ApplyDamage", 30); }, 70},
      {"an impact's call of the relay", [](eng::GameObject& w) { w.get<DamageControl>()->ApplyDamage(30); }, 70},
      {"the damage door", [](eng::GameObject& w) { damageableOf(w)->TakeDamage(30, nullptr); }, 70},
      {"a player bullet's contact",
       [this](eng::GameObject& w) {
         eng::GameObject& round = make("PlayerBullet(Clone)");
         round.tag = "bullet";
         eng::Collision c;
         c.gameObject = &round;
         w.get<DamageControl>()->onCollisionEnter(c);
       },
       90},
  };
  for (const Route& r : routes) {
    EnemyScript& e = walker({0, 0, 60}, 0);
    step();
    r.hit(e.gameObject());
    EXPECT_FLOAT_EQ(e.health, r.healthLeft) << r.name;
    EXPECT_FALSE(e.gameObject().get<DamageControl>()->targetDead()) << r.name;
  }
  EnemyScript& alone = walker({0, 0, 60}, 0);
  world.destroyImmediate(*alone.gameObject().get<DamageControl>());
  eng::sendMessage(alone.gameObject(), "ApplyDamage", 30);
  EXPECT_FLOAT_EQ(alone.health, 70) << "without a relay the walker takes the message itself";
}

// ---- the gunman ----------------------------------------------------------------------------

class Gunmen : public Enemies {
 protected:
  TerroristAttack& gunman(eng::Vec3 at) {
    auto tmpl = eng::AssetDatabase::prefab("prefabs/enemies/terrorist.json");
    EXPECT_TRUE(tmpl) << tmpl.error();
    return *world.instantiate(*tmpl.value(), at, eng::Quat{1, 0, 0, 0})->get<TerroristAttack>();
  }
  // Fills in just the object that was hit, so the collision handler can be called directly without
  // running physics.
  static eng::Collision touch(eng::GameObject& go) {
    eng::Collision c;
    c.gameObject = &go;
    return c;
  }
};

TEST_F(Gunmen, InsideSeventyMetresTheyShootTheFormInPlayTwiceASecond) {
  level();
  TerroristAttack& near = gunman({0, 0, 69});
  // One metre out of range, so it must add nothing; if it fired as well, the loss below would
  // double.
  gunman({0, 0, -71});
  step();
  // The extra 0.01 s carries the clock past the tenth half-second, giving ten hits: 0.006 off a
  // full health of 1.
  stepSeconds(5.01f);
  EXPECT_NEAR(1 - GameManager::Instance().playerhealthamount, 10 * 0.0006f, 1e-5f) << "one 0.0006 per 0.5 s";
  EXPECT_TRUE(near.gameObject().getInChildren<eng::Animator>()->getBool("shootStart"));
  // The vehicle in play: the gunmen turn to it.
  rig.player->setActive(false);
  rig.car->setActive(true);
  // 31 m from the first gunman and 171 m from the second, so again one shooter does the damage:
  // four hits in 2 s.
  rig.car->transform().setPosition({0, 0, 100});
  const float before = GameManager::Instance().playerhealthamount;
  stepSeconds(2);
  EXPECT_NEAR(before - GameManager::Instance().playerhealthamount, 4 * 0.0006f, 1e-5f);
}

// The swap as the transformation runs it: the robot is hidden, the excavator shown still
// "Untagged" (it was tagged while it was in play before), and half a second later the tag
// moves. Walkers and gunmen whose forms the designer left unset turn to the excavator at once,
// and a walker's shots go at it.
TEST_F(Gunmen, WalkersAndGunmenTurnToTheFormJustShownInTheSwap) {
  level();
  rig.player->transform().setPosition({-150, 0, 0});
  rig.car->transform().setPosition({30, 0, 0});
  EnemyScript& w = walker({30, 0, 5});
  w.rndRange = 0;
  // The excavator was in play a moment ago; the robot came back and took the tag.
  rig.player->setActive(false);
  rig.car->setActive(true);
  step();
  EXPECT_EQ(w.playermain.get(), &rig.car->transform());
  rig.car->setActive(false);
  rig.car->tag = "Untagged";
  rig.player->setActive(true);
  gunman({30, 0, 40});
  GameManager::Instance().playerhealthamount = 1;
  step();
  stepSeconds(1.01f);
  EXPECT_EQ(w.playermain.get(), &rig.player->transform());
  EXPECT_FLOAT_EQ(GameManager::Instance().playerhealthamount, 1) << "the robot is out of the gunman's range";

  rig.player->setActive(false);
  rig.car->setActive(true);
  step();
  EXPECT_EQ(w.playermain.get(), &rig.car->transform()) << "in the gap before the tag moves";
  stepSeconds(0.45f);
  EXPECT_LT(GameManager::Instance().playerhealthamount, 1) << "the gunman shoots the excavator in the gap";
  rig.player->tag = "Untagged";
  rig.car->tag = "Player";
  int before = bullets();
  for (int f = 0; f < 60 * 4 && bullets() == before; ++f) step();
  ASSERT_GT(bullets(), before) << "the walker fires at the excavator";
  EXPECT_EQ(w.playermain.get(), &rig.car->transform());
  for (eng::GameObject* g : world.liveObjects())
    if (g->name == "bullet_enemy(Clone)" && !g->isDestroyed()) {
      const eng::Vec3 to =
          glm::normalize(rig.car->transform().position() + eng::Vec3{0, 2, 0} - g->transform().position());
      EXPECT_GT(glm::dot(g->transform().forward(), to), 0.99f) << "aimed 2 m above the excavator";
    }
}

TEST_F(Gunmen, OneBulletOrMissileKillsOtherHitsDoNothingAndALostLevelStopsThemAll) {
  level();
  TerroristAttack& t = gunman({0, 0, 20});
  TerroristAttack& u = gunman({5, 0, 20});
  step();
  eng::GameObject& rock = make("Rock");
  t.onCollisionEnter(touch(rock));
  EXPECT_FALSE(t.dead());
  eng::GameObject& round = make("PlayerBullet(Clone)");
  round.tag = "bullet";
  t.onCollisionEnter(touch(round));
  EXPECT_TRUE(t.dead());
  EXPECT_TRUE(t.gameObject().getInChildren<eng::Animator>()->getBool("isDie"));
  EXPECT_FALSE(t.gameObject().get<eng::BoxCollider>()->enabled());
  GameManager::Instance().GameStatus = "Loose";
  // Longer than one 0.5 s firing interval, so a shot already due can land before the health is
  // sampled.
  stepSeconds(0.6f);
  const float h = GameManager::Instance().playerhealthamount;
  stepSeconds(3);
  EXPECT_FLOAT_EQ(GameManager::Instance().playerhealthamount, h) << "every gunman stopped within 0.5 s";
  EXPECT_FALSE(u.dead());
}

// ---- the overlay health bar -----------------------------------------------------------------

TEST_F(Enemies, TheOverlayBarShowsOnlyNearTheScreenCentreAndWithin400Metres) {
  eng::Screen::set(1280, 720);
  eng::GameObject& cam = make("Main Camera");
  cam.tag = "MainCamera";
  cam.addComponent<eng::Camera>();
  eng::GameObject& jet = make("Jet", {0, 0, 100});
  enemyHealthBar* bar = jet.addComponent<enemyHealthBar>();
  bar->bg = {"textures/hud/bar_bg.png", eng::Texture::solid(4, 4, 0x000000ff)};
  bar->hat = {"textures/hud/bar.png", eng::Texture::solid(4, 4, 0xff0000ff)};
  bar->InitHealth(80);
  bar->RecvHealthVal(-5);
  EXPECT_EQ(bar->health, 0);
  bar->RecvHealthVal(40);
  step(3);
  EXPECT_FALSE(bar->shown()) << "the first three frames are skipped";
  step();
  EXPECT_TRUE(bar->shown());
  auto drawn = [&] { return eng::Gui::of(world).commandsOf(eng::GuiCommand::Kind::Texture); };
  // At the centre: the frame, 30 x 3 px, and the fill at 40 of 80, both above the enemy's
  // screen point (screen y grows upward, the overlay's downward).
  EXPECT_NEAR(bar->screen().x, 640, 1);
  auto bars = drawn();
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(bars[0].textureData, bar->bg.ptr);
  EXPECT_EQ(bars[1].textureData, bar->hat.ptr);
  EXPECT_FLOAT_EQ(bars[0].rect.width, 30);
  EXPECT_FLOAT_EQ(bars[1].rect.width, 15) << "half the health, half the bar";
  EXPECT_FLOAT_EQ(bars[1].rect.height, 3);
  EXPECT_NEAR(bars[1].rect.x, bar->screen().x - 15, 1e-3f);
  EXPECT_NEAR(bars[1].rect.y, 720 - bar->screen().y - 1, 1e-3f);
  jet.transform().setPosition({90, 0, 100});  // off to the side, still in front
  step();
  EXPECT_TRUE(bar->shown());
  EXPECT_GT(bar->screen().x, 640 + 1280 / 30);
  EXPECT_TRUE(drawn().empty()) << "outside the box round the screen centre";
  jet.transform().setPosition({0, 0, 400.5f});
  step();
  EXPECT_FALSE(bar->shown());
  jet.transform().setPosition({0, 0, 400});
  step();
  EXPECT_TRUE(bar->shown());
  jet.transform().setPosition({0, 0, -50});
  step();
  EXPECT_FALSE(bar->shown()) << "behind the camera";
  world.time().timeScale = 0;
  jet.transform().setPosition({0, 0, 100});
  step();
  EXPECT_FALSE(bar->shown()) << "paused";
}

}  // namespace
}  // namespace game
