// Impact damage: who a projectile hurts by the tag and the name of what it touched, the blast
// and its push, the relay of DamageControl, the hit points of aircraft, and the effects that
// burn out (tracer light, flames, blasts).
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/particle_system.h"
#include "state/game_manager.h"
#include "state/player_health_manager.h"
#include "tests/support/world_fixture.h"
#include "weapons/damage.h"
#include "weapons/damage_control.h"
#include "weapons/damage_manager.h"
#include "weapons/explosion.h"
#include "weapons/flame_destroy.h"
#include "weapons/tracer_bullet_ctrl.h"

namespace game {

/// Takes what DamageControl relays, as a walker does.
class SetDamageProbe : public eng::Behaviour {
 public:
  // received sums the amounts and calls counts the deliveries, so a relay of zero would still show
  // in calls.
  int received = 0, calls = 0;
  void SetDamage(int d) {
    received += d;
    calls++;
  }
  // The probe is known just to this test, so a relay has to find it by the method name registered
  // here. Renaming that string cuts the link without a compile error.
  static void describe(eng::Describe<SetDamageProbe>& d) { d.method("SetDamage", &SetDamageProbe::SetDamage); }
};
ENG_REGISTER(SetDamageProbe);

/// Counts the health bar's feed of an aircraft.
class BarProbe : public eng::Behaviour {
 public:
  // Both start at -1, a value no test feeds, so a bar that was never reached can't pass for one
  // that was.
  float init = -1, last = -1;
  void InitHealth(float v) { init = v; }
  void RecvHealthVal(float v) { last = v; }
  static void describe(eng::Describe<BarProbe>& d) {
    d.method("InitHealth", &BarProbe::InitHealth).method("RecvHealthVal", &BarProbe::RecvHealthVal);
  }
};
ENG_REGISTER(BarProbe);

namespace {

// Builds a player with health 1 and two hidden templates, Spark and Splash. Tests make a shot and
// a target, hand the shot a contact by hand, then read the health, the probes and the number of
// template copies.
class Impact : public eng::test::World {
 protected:
  Impact() {
    // The amount sits in a singleton, outside the world's objects, so it is set anew here. From 1,
    // a loss reads directly as 1 - health().
    GameManager::Instance().playerhealthamount = 1;
    player = &make("Player");
    player->tag = "Player";
    playerHealth = player->addComponent<PlayerHealthManager>();
    effect = &make("Spark");
    effect->setActive(false);
    splash = &make("Splash");
    splash->setActive(false);
    step();
  }
  // The shot gets neither a collider nor a body, so physics reports no contact for it; a test
  // decides when it hits by calling it with contact(). The final step runs its first frame after
  // the fields are set.
  Damage& projectile(bool explosive = false, eng::Vec3 at = {0, 1, 0}) {
    eng::GameObject& p = make("Shot", at);
    p.tag = "bullet";
    Damage* d = p.addComponent<Damage>();
    d->Effect = effect;
    d->waterEffecet = splash;
    // Inside class Damage the plain name Damage means the class itself and hides the inherited
    // field, hence the DamageBase qualifier.
    d->DamageBase::Damage = 7;
    d->Explosive = explosive;
    d->ExplosionRadius = 5;
    step();
    return *d;
  }
  // Runs no frame, so the caller can still add components and set their fields before the target's
  // first one. By default it stands 2 units from the shot, within the blast radius of 5.
  eng::GameObject& target(const std::string& name, const std::string& tag = "Untagged", eng::Vec3 at = {0, 1, 2}) {
    eng::GameObject& g = make(name, at);
    g.tag = tag;
    g.addComponent<eng::BoxCollider>();
    return g;
  }
  // The touched object and the body may differ: for a part under a body, gameObject is the part
  // while rigidbody is found by walking up the parents.
  static eng::Collision contact(eng::GameObject& go) {
    eng::Collision c;
    c.gameObject = &go;
    c.collider = go.get<eng::Collider>();
    c.rigidbody = go.getInParent<eng::Rigidbody>();
    return c;
  }
  // Spawned copies carry the template's name plus "(Clone)", so the template itself isn't counted.
  // Objects already marked destroyed may still be listed and are skipped.
  int copies(const std::string& name) {
    int n = 0;
    for (eng::GameObject* g : world.liveObjects()) n += g->name == name + "(Clone)" && !g->isDestroyed();
    return n;
  }
  float health() const { return GameManager::Instance().playerhealthamount; }

  // These belong to the world. Tests that call world.clear() make their own objects afterwards
  // instead of using these pointers.
  eng::GameObject *player, *effect, *splash;
  PlayerHealthManager* playerHealth;
};

// (tag, name, what sits on the touched object) -> who is hurt, by how much, how it ends.
struct Route {
  const char* tag;
  // Given to the touched object. For AircraftOnBody that is the child part, while the tag stays on
  // the parent.
  const char* name;
  enum Kind { Nothing, Control, Aircraft, AircraftOnBody, Veteran } kind;
  float playerLoss;  // health the player loses
  int relayed;       // amount DamageControl relays, or HP lost by the aircraft
  const char* ends;  // "effect", "splash" or "" (not ended)
  // Text that must be logged. Empty demands a log without a single line, which holds for the water
  // row too, though that round ends in a splash.
  const char* lastLog;
};

class Routing : public Impact, public ::testing::WithParamInterface<Route> {};

// Sets up what the row asks for, makes one contact, then compares the player's loss, the relayed
// amount, the way the round ended and the log.
TEST_P(Routing, TagAndNameDecideWhoIsHurt) {
  const Route r = GetParam();
  Damage& shot = projectile();
  eng::GameObject& hit = target(r.name, r.tag);
  SetDamageProbe* probe = nullptr;
  DamageManager* aircraft = nullptr;
  eng::GameObject* touched = &hit;
  switch (r.kind) {
    case Route::Control:
      hit.addComponent<DamageControl>();
      probe = hit.addComponent<SetDamageProbe>();
      break;
    case Route::Aircraft:
      aircraft = hit.addComponent<DamageManager>();
      // Slot 4 is the aircraft's own hit effect. It uses the same Spark template as the shot,
      // which is why the Spark count below goes up by one for aircraft.
      aircraft->paticle = {nullptr, nullptr, nullptr, nullptr, effect};
      break;
    case Route::AircraftOnBody: {
      // The name is read on the touched part, the damage goes to the body that owns it.
      hit.name = "Hull";
      // Kinematic, so the body stays where it is during the frames before the contact.
      hit.addComponent<eng::Rigidbody>()->setIsKinematic(true);
      aircraft = hit.addComponent<DamageManager>();
      aircraft->paticle = {nullptr, nullptr, nullptr, nullptr, effect};
      touched = &make(r.name, {0, 1, 2}, &hit);
      touched->addComponent<eng::BoxCollider>();
      break;
    }
    case Route::Veteran:
      // A second health manager beside the player's. This row expects a loss of 0.02, twice that
      // of the enemy rows.
      hit.addComponent<PlayerHealthManager>();
      break;
    case Route::Nothing:
      break;
  }
  // Lets the added components have their first frame; the log is cleared after it, so what they
  // write at start can't satisfy or spoil the log checks.
  step();
  eng::Log::clear();
  shot.onHit(contact(*touched));
  EXPECT_NEAR(1 - health(), r.playerLoss, 1e-6);
  if (probe) {
    EXPECT_EQ(probe->received, r.relayed);
  }
  if (aircraft) {
    // 100 is the HP an aircraft has when the test sets none; after one hit of 7 it holds 93.
    EXPECT_EQ(100 - aircraft->HP, r.relayed);
  }
  // Tests the first character: an empty string means the round must fly on.
  EXPECT_EQ(shot.ended(), *r.ends != 0);
  step();
  // For "Drone" the shot leaves one Spark and the aircraft another, so 2; for "Wall" just the
  // shot's, so 1; for "Sea" none.
  EXPECT_EQ(copies("Spark"), std::string(r.ends) == "effect" ? 1 + (aircraft ? 1 : 0) : (aircraft ? 1 : 0));
  EXPECT_EQ(copies("Splash"), std::string(r.ends) == "splash" ? 1 : 0);
  if (*r.lastLog)
    EXPECT_TRUE(logged(r.lastLog));
  else
    EXPECT_TRUE(eng::Log::lines().empty()) << "a passed-through contact writes nothing";
}

// Every row runs as a test of its own with a new fixture, so losses don't add up from row to row.
INSTANTIATE_TEST_SUITE_P(Table, Routing,
                         ::testing::Values(Route{"water", "Sea", Route::Nothing, 0, 0, "splash", ""},
                                           Route{"Particle", "Smoke", Route::Nothing, 0, 0, "", ""},
                                           Route{"bullet", "OtherShot", Route::Nothing, 0, 0, "", ""},
                                           Route{"Player", "Player", Route::Nothing, 0, 0, "effect", "here2"},
                                           Route{"buildings", "Wall", Route::Nothing, 0.01f, 0, "effect", "here3"},
                                           Route{"Enemy", "EnemyRobot", Route::Control, 0.01f, 7, "effect", "ENter"},
                                           Route{"Enemy", "f16a", Route::Aircraft, 0.01f, 7, "effect", "f16a"},
                                           Route{"Enemy", "HelicopterEnemy", Route::Aircraft, 0.01f, 7, "effect",
                                                 "here3"},
                                           Route{"Enemy", "Drone", Route::AircraftOnBody, 0.01f, 7, "effect", "Drone"},
                                           Route{"Untagged", "_Veteran", Route::Veteran, 0.02f, 0, "effect", "pemko"}));

// Measured from the blast at (0,1,0) with radius 5, the jet and crate are 2 away, the walker and
// boat 3, and the far robot 9.
TEST_F(Impact, ABlastHurtsEveryTargetInItsRadiusPushesLooseBodiesAndDealsNoDirectDamage) {
  Damage& shot = projectile(true, {0, 1, 0});
  eng::GameObject& jet = target("f16a", "Enemy", {0, 1, 2});
  DamageManager* jetHp = jet.addComponent<DamageManager>();
  jetHp->paticle = {nullptr, nullptr, nullptr, nullptr, effect};
  eng::GameObject& walker = target("EnemyRobot", "Enemy", {3, 1, 0});
  walker.addComponent<DamageControl>();
  SetDamageProbe* walkerProbe = walker.addComponent<SetDamageProbe>();
  // Same name, tag and components as the walker, so distance alone explains a different result.
  eng::GameObject& far = target("EnemyRobot", "Enemy", {9, 1, 0});
  far.addComponent<DamageControl>();
  SetDamageProbe* farProbe = far.addComponent<SetDamageProbe>();
  eng::GameObject& crate = target("Crate", "Untagged", {-2, 1, 0});
  eng::Rigidbody* crateBody = crate.addComponent<eng::Rigidbody>();
  // Without gravity, vertical speed can come from the blast alone.
  crateBody->setUseGravity(false);
  eng::GameObject& boat = make("Boat", {0, 1, -3});
  // The relay sits on the boat, which has no collider; the part below carries the collider but no
  // relay.
  boat.addComponent<DamageControl>();
  SetDamageProbe* boatProbe = boat.addComponent<SetDamageProbe>();
  eng::GameObject& hull = make("PatrolBoat", {0, 1, -3}, &boat);
  hull.addComponent<eng::BoxCollider>();
  step();
  shot.onHit(contact(jet));
  EXPECT_FLOAT_EQ(health(), 1) << "explosive rounds never call the player's OnDamage";
  // 100 - 7 = 93. A direct hit on top of the blast would leave 86.
  EXPECT_EQ(jetHp->HP, 93) << "the jet is hurt by the blast only";
  EXPECT_EQ(walkerProbe->received, 7);
  EXPECT_EQ(boatProbe->received, 7) << "a boat's part relays to the boat";
  EXPECT_EQ(farProbe->calls, 0) << "outside the radius";
  step(2);
  EXPECT_LT(crateBody->velocity().x, -0.01f) << "pushed away from the centre";
  // The crate's centre is level with the blast, so a purely radial push would give it no upward
  // speed. At x = -1, y must exceed 0.2.
  EXPECT_GT(crateBody->velocity().y, 0.2f * -crateBody->velocity().x) << "and lifted, though level with the blast";
}

// The first frame replaces TimeActive with a random share of it: from 2 it becomes something
// between 1 and 2.
TEST_F(Impact, AFusedRoundEndsBetweenHalfAndAllOfItsFuseWithoutABlast) {
  // Repeated because the fuse is random; one draw would say little about the range.
  for (int round = 0; round < 5; ++round) {
    eng::GameObject& p = make("Fused");
    Damage* d = p.addComponent<Damage>();
    d->TimeActive = 2;
    d->RandomTimeActive = true;
    d->Explosive = true;
    eng::GameObject& near = target("EnemyRobot", "Enemy", {1, 0, 0});
    near.addComponent<DamageControl>();
    SetDamageProbe* probe = near.addComponent<SetDamageProbe>();
    step();
    EXPECT_GE(d->TimeActive, 1.f);
    EXPECT_LE(d->TimeActive, 2.f);
    // Read after the first frame, once the random value is in place. A fuse of 1.5 is checked
    // after about 1.45 s and again after about 1.55 s.
    const float fuse = d->TimeActive;
    stepSeconds(fuse - 0.05f);
    EXPECT_FALSE(d->ended());
    stepSeconds(0.1f);
    EXPECT_TRUE(d->ended());
    EXPECT_EQ(probe->calls, 0);
    world.clear();
    step();
  }
}

TEST_F(Impact, ARoundThatTouchesNothingGoesAfterFiveSeconds) {
  Damage& shot = projectile();
  // The reference turns false when the object is removed, so it can be asked at a time when shot
  // may no longer be touched.
  eng::Ref<eng::GameObject> ref(&shot.gameObject());
  stepSeconds(4.9f);
  EXPECT_TRUE(ref);
  stepSeconds(0.2f);
  EXPECT_FALSE(ref);
}

// A spent round is hidden at once, though its removal waits for the timer set when it flew.
TEST_F(Impact, ASpentRoundIsHiddenAtOnceAndGoesAtItsTimer) {
  Damage& shot = projectile();
  eng::MeshRenderer* look = shot.gameObject().addComponent<eng::MeshRenderer>();
  eng::Ref<eng::GameObject> ref(&shot.gameObject());
  eng::GameObject& wall = target("Wall");
  shot.onCollisionEnter(contact(wall));
  step();
  // An assert, because the next lines read shot and look, which live on that object.
  ASSERT_TRUE(ref);
  EXPECT_TRUE(shot.ended());
  EXPECT_FALSE(look->enabled());
  stepSeconds(5.1f);
  EXPECT_FALSE(ref);
}

TEST_F(Impact, DamageControlRelaysBulletContactsAsTenAndFacesItsTankUntilTheWalkerDies) {
  eng::GameObject& tank = make("Tank", {10, 0, 0});
  eng::GameObject& walker = target("EnemyRobot");
  DamageControl* dc = walker.addComponent<DamageControl>();
  SetDamageProbe* probe = walker.addComponent<SetDamageProbe>();
  dc->Tank = &tank;
  eng::GameObject& bullet = make("PlayerBullet(Clone)");
  bullet.tag = "bullet";
  step();
  // This bullet has no Damage component, so the 10 comes from DamageControl and not from the
  // round.
  dc->onCollisionEnter(contact(bullet));
  EXPECT_EQ(probe->received, 10);
  EXPECT_TRUE(logged("PlayerBullet(Clone) hit me :("));
  eng::GameObject& rock = make("Rock");
  dc->onCollisionEnter(contact(rock));
  EXPECT_EQ(probe->received, 10) << "only bullets count";
  // Without a walker on the object it has nothing to face for; the turn waits for one.
  stepSeconds(1);
  // The tank stands at x = 10, so facing it would take a turn of roughly 100 degrees; a yaw of 0
  // means no turn began.
  EXPECT_NEAR(walker.transform().eulerAngles().y, 0, 1e-3);
  // Passed on unchanged, unlike the fixed 10 of a bullet contact: 10 + 25 = 35.
  eng::sendMessage(walker, "ApplyDamage", 25);
  EXPECT_EQ(probe->received, 35) << "the message reaches its ApplyDamage";
}

TEST_F(Impact, AircraftHitPointsSmokeBelowSixtyDieAtZeroAndFeedTheBar) {
  eng::GameObject& jet = target("f16a", "Enemy");
  eng::Ref<eng::GameObject> jetRef(&jet);
  eng::Rigidbody* body = jet.addComponent<eng::Rigidbody>();
  body->setUseGravity(false);
  DamageManager* hp = jet.addComponent<DamageManager>();
  BarProbe* bar = jet.addComponent<BarProbe>();
  eng::GameObject& smoke = make("Smoke");
  eng::ParticleSystem* ps = smoke.addComponent<eng::ParticleSystem>();
  ps->stop();  // awake already started it
  eng::GameObject& wreck = make("Wreck");
  // The wreck needs a body of its own to take over the aircraft's velocity; without gravity that
  // velocity stays readable.
  wreck.addComponent<eng::Rigidbody>()->setUseGravity(false);
  wreck.setActive(false);
  // Slot 2 is the smoke that starts when HP falls below 60.
  hp->paticle = {nullptr, nullptr, &smoke, nullptr, effect};
  hp->Effect = &wreck;
  // Set before the first frame, in which the bar is given its starting value.
  hp->HP = 61;
  step();
  EXPECT_EQ(bar->init, 61);
  body->setVelocity({0, 0, 30});
  hp->ApplyDamage(1, nullptr);
  EXPECT_FALSE(ps->isEmitting()) << "60 is not below 60";
  hp->ApplyDamage(1, nullptr);
  EXPECT_TRUE(ps->isEmitting());
  EXPECT_EQ(bar->last, 59);
  // 59 - 59 = 0 kills. After the next frame the jet is gone, so body, hp and bar must not be used
  // any more.
  hp->ApplyDamage(59, nullptr);
  step();
  EXPECT_FALSE(jetRef) << "the aircraft is removed";
  // Also guards the loop below, which would check nothing if no wreck existed.
  ASSERT_EQ(copies("Wreck"), 1);
  for (eng::GameObject* g : world.liveObjects())
    if (g->name == "Wreck(Clone)") {
      EXPECT_NEAR(g->get<eng::Rigidbody>()->velocity().z, 30, 1);
    }
}

// The killing blow's source decides the end: on water the splash, on the ground the ground
// burst, both instead of the wreck; anything else leaves the wreck.
TEST_F(Impact, AnAircraftDownedOnWaterOrGroundLeavesThatEffectInsteadOfItsWreck) {
  struct Case {
    const char* killerTag;  // null: no killer known
    const char* left;
  };
  const Case cases[] = {{"water", "SeaSplash"}, {"Terrain", "Dust"}, {"Untagged", "Wreck"}, {nullptr, "Wreck"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.killerTag ? k.killerTag : "no killer");
    // Clears the previous case's copies, which would otherwise be counted again. The fixture's
    // templates are not used after this, so fx makes new ones.
    world.clear();
    eng::GameObject& jet = target("f16a", "Enemy");
    DamageManager* hp = jet.addComponent<DamageManager>();
    auto fx = [&](const char* name) {
      eng::GameObject& o = make(name);
      o.setActive(false);
      return &o;
    };
    // Slot 0 is left on water and slot 1 on the ground; Effect is the wreck for any other end.
    hp->paticle = {fx("SeaSplash"), fx("Dust"), nullptr, nullptr, fx("Spark")};
    hp->Effect = fx("Wreck");
    hp->HP = 10;
    eng::GameObject* killer = nullptr;
    if (k.killerTag) {
      killer = &make("Killer");
      killer->tag = k.killerTag;
    }
    step();
    // 10 - 10 = 0, so this one blow is the killing one and its source picks the effect.
    hp->ApplyDamage(10, killer);
    step();
    // Checks the two other effects as well, so an end that leaves both a splash and a wreck fails.
    for (const char* end : {"SeaSplash", "Dust", "Wreck"}) {
      EXPECT_EQ(copies(end), std::string(end) == k.left ? 1 : 0) << end;
    }
  }
}

TEST_F(Impact, TracersLightAfterThreeSecondsAndDimFlamesShrinkAndGoBlastsPush) {
  eng::GameObject& tracer = make("Tracer");
  eng::Light* light = tracer.addComponent<eng::Light>();
  light->intensity = 1;
  light->setEnabled(false);
  tracer.addComponent<TracerBulletCtrl>();
  step();
  stepSeconds(2.9f);
  EXPECT_FALSE(light->enabled());
  stepSeconds(0.2f);
  EXPECT_TRUE(light->enabled());
  stepSeconds(1);
  // The light loses 0.15 a second and has been on for a little over one: 1 - 0.1575 = 0.8425. The
  // tolerance covers the exact frame it came on.
  EXPECT_NEAR(light->intensity, 1 - 0.15f * 1.05f, 0.02f);

  eng::GameObject& flame = make("Flame");
  // The emitter hangs on a child, so the shrinking has to reach below the object that carries
  // flameDestroy.
  eng::ParticleEmitter* em = make("Fire", {0, 0, 0}, &flame).addComponent<eng::ParticleEmitter>();
  em->maxSize = 2;
  flameDestroy* fd = flame.addComponent<flameDestroy>();
  fd->life = 1;
  eng::Ref<eng::GameObject> flameRef(&flame);
  step();
  stepSeconds(0.5f);
  EXPECT_LT(em->maxSize, 2.f);
  // Halfway through its life the flame has lost less than a quarter of its size.
  EXPECT_GT(em->maxSize, 1.5f);
  stepSeconds(0.6f);
  EXPECT_FALSE(flameRef) << "gone once its life is over";

  eng::GameObject& crate = target("Crate", "Untagged", {2, 0, 0});
  eng::Rigidbody* rb = crate.addComponent<eng::Rigidbody>();
  rb->setUseGravity(false);
  // Gives the crate a frame in the world before the blast appears.
  step();
  eng::GameObject& blast = make("Blast", {0, 0, 0});
  Explosion* ex = blast.addComponent<Explosion>();
  ex->Force = 500;
  ex->Radius = 6;
  // Nothing calls the explosion; it must push by itself within its first two frames.
  step(2);
  EXPECT_GT(rb->velocity().x, 0.01f);
  EXPECT_GT(rb->velocity().y, 0.0f) << "lifted";
}

}  // namespace
}  // namespace game
