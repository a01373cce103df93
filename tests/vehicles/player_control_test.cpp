// The player jet: tilt to yaw, bank and pitch against the hold at level start, thrust and its
// half-strength brake, the 2000 x 2000 square and the 200 m ceiling, damage from enemy bullets,
// mini rockets and buildings with the smoke it brings, and the crash at zero health (one wreck,
// the "Jet" camera follows it, the jet is gone and its touch controls with it).
#include "vehicles/player_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/kit/touch_controller.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_emitter.h"
#include "engine/ui/image.h"
#include "state/game_manager.h"
#include "state/hitted_gui.h"
#include "state/player_health_manager.h"
#include "tests/support/world_fixture.h"
#include "vehicles/camera_shake.h"
#include "vehicles/camera_smooth_follow.h"
#include "vehicles/jet_hud.h"
#include "vehicles/jet_input.h"
#include "weapons/weapon_launcher.h"

namespace {

using eng::Vec3;

// Counts physics steps, so expectations can be written per step.
class StepCounter : public eng::Behaviour {
 public:
  // Lets a test compare against the physics steps that really ran, since a rendered frame need not
  // hold exactly one of them.
  int steps = 0;
  void fixedUpdate() override { ++steps; }
};

// Shared ground for the jet tests. The pointers below refer to the jet made last: a second call of
// jet() overwrites them, except that `rb` keeps its old value when no body is asked for. Contacts
// are fed straight into the jet's handlers, so damage tests need no real collision.
class PlayerJet : public eng::test::World {
 protected:
  // A jet at `at`, level and looking along +z, with health, desktop controls, a smoke child
  // and (when `body`) a rigidbody without gravity.
  game::PlayerControl& jet(Vec3 at = {0, 100, 0}, bool body = true) {
    eng::GameObject& g = make("Player", at);
    // The object stays inactive while it is put together and is switched on once the body, smoke
    // child, health and input are all in place, so the jet does not start up half built.
    g.setActive(false);
    if (body) {
      rb = g.addComponent<eng::Rigidbody>();
      // With gravity and drag out of the way, a change of velocity in a test comes from the jet's
      // own thrust or from what the test sets.
      rb->setUseGravity(false);
      rb->setDrag(0);
    }
    eng::GameObject& smoke = make("Smoke", at, &g);
    emitter = smoke.addComponent<eng::ParticleEmitter>();
    // Smoke starts off, so finding it on later means that damage turned it on.
    emitter->emit = false;
    g.addComponent<game::PlayerHealthManager>();
    g.addComponent<game::JetInput>();
    pc = g.addComponent<game::PlayerControl>();
    counter = g.addComponent<StepCounter>();
    g.setActive(true);
    return *pc;
  }
  // Steps whole frames until `n` more physics steps have run.
  void physicsSteps(int n) {
    // May overshoot: if a frame runs several physics steps, the loop ends past `n`. Tests that
    // need the exact number read the counter themselves.
    const int target = counter->steps + n;
    while (counter->steps < target) step();
  }
  // Calls the contact handler directly with nothing but the other object and its transform filled
  // in; there is no contact point, normal or speed. Name and tag are what tell one contact from
  // another here.
  void touchedBy(const char* name, const char* tag = "Untagged") {
    eng::GameObject& o = make(name, {0, 0, 0});
    o.tag = tag;
    eng::Collision c;
    c.gameObject = &o;
    c.transform = &o.transform();
    pc->onCollisionEnter(c);
  }
  // A reference into the shared game manager, so assigning to it sets the health the jet will lose
  // from.
  float& health() { return game::GameManager::Instance().playerhealthamount; }

  game::PlayerControl* pc = nullptr;
  eng::Rigidbody* rb = nullptr;
  eng::ParticleEmitter* emitter = nullptr;
  StepCounter* counter = nullptr;
};

struct TiltCase {
  const char* what;
  Vec3 hold;     // accelerometer at level start
  Vec3 reading;  // accelerometer while flying
  // Yaw is in degrees added per physics step, while bank and pitch are angles to settle at. The
  // table expects 10 times the sideways change for yaw, -50 times for bank, and 50 times the
  // change in y for pitch: 0.1 to the right gives 1 and -5, and y going from -0.5 to -0.3 gives
  // 10.
  float yawPerStep, bankTarget, pitchTarget;
};

class PlayerJetTilt : public PlayerJet, public ::testing::WithParamInterface<TiltCase> {};

TEST_P(PlayerJetTilt, TurnsBanksAndPitchesAgainstTheHoldAtLevelStart) {
  const TiltCase& tc = GetParam();
  // The hold has to be set before the jet exists, because the jet stores it when created and
  // measures later tilt from it.
  world.input().setAcceleration(tc.hold);
  step();
  jet({0, 100, 0}, false);
  EXPECT_NEAR(eng::distance(pc->initAccel, tc.hold), 0, 1e-6f) << "the hold is taken at creation";
  world.input().setAcceleration(tc.reading);
  step();
  // The starting angles are read after the new tilt has had a frame to act, so whatever that frame
  // already turned is part of the baseline and not of the measured change.
  const Vec3 e0 = pc->euler;
  const int n0 = counter->steps;
  physicsSteps(10);
  const int n = counter->steps - n0;
  // Easing leaves 1 - dt of the gap after each step. With a step of 0.02 s, ten steps would leave
  // 0.98^10, about 0.817, so a bank from 0 toward -5 would stand near -0.91.
  const float dt = world.time().fixedDeltaTime;
  // Bank and pitch ease toward their targets by the step length each step.
  auto eased = [&](float from, float to) { return to + (from - to) * std::pow(1 - dt, float(n)); };
  // Yaw has no target to ease to; it adds up evenly, so the expected change is simply the rate
  // times the counted steps.
  EXPECT_NEAR(pc->euler.y - e0.y, tc.yawPerStep * float(n), 1e-3f);
  EXPECT_NEAR(pc->euler.z, eased(e0.z, tc.bankTarget), 1e-3f);
  EXPECT_NEAR(pc->euler.x, eased(e0.x, tc.pitchTarget), 1e-3f);
  // Sensitivity 10 (clamped to 1) takes the new attitude at once.
  const eng::Quat want = eng::euler(pc->euler);
  // Forward and up together fix the whole attitude. Comparing them avoids comparing quaternions,
  // where q and -q stand for the same rotation.
  EXPECT_NEAR(eng::distance(pc->transform().forward(), want * Vec3{0, 0, 1}), 0, 1e-4f);
  EXPECT_NEAR(eng::distance(pc->transform().up(), want * Vec3{0, 1, 0}), 0, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Defaults, PlayerJetTilt,
    ::testing::Values(TiltCase{"held as at the start", {0.2f, -0.6f, -0.7f}, {0.2f, -0.6f, -0.7f}, 0, 0, 0},
                      TiltCase{"0.1 g to the right", {0, 0, -1}, {0.1f, 0, -1}, 1, -5, 0},
                      TiltCase{"0.3 g to the left", {0, 0, -1}, {-0.3f, 0, -1}, -3, 15, 0},
                      TiltCase{"0.2 g forward from a tilted hold", {0, -0.5f, -0.8f}, {0, -0.3f, -0.8f}, 0, 0, 10},
                      TiltCase{"both at once", {0, 0, -1}, {0.2f, -0.4f, -1}, 2, -10, -20}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "0.1 g to the
      // right" becomes "0_1_g_to_the_right". Descriptions must still differ after the replacement.
      // The cast is needed because isalnum is undefined for negative char values.
      std::string s = info.param.what;
      for (char& ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return s;
    });

TEST_F(PlayerJet, FullBrakePushesHalfAsHardAsFullThrust) {
  // Flies a fresh jet from rest for the same number of steps in both runs, so the two speeds
  // compare the two pushes directly. The sign of `trigger` picks the pad axis and its size is how
  // far it is pulled.
  auto speedAfter = [&](float trigger) {
    jet({0, 100, 0});
    world.input().setAxis(trigger > 0 ? "Pad RightTrigger" : "Pad LeftTrigger", std::abs(trigger));
    physicsSteps(20);
    // Released before the next run, which would otherwise start with both triggers pulled.
    world.input().setAxis(trigger > 0 ? "Pad RightTrigger" : "Pad LeftTrigger", 0);
    // Projecting on the nose direction keeps the sign, so braking from rest gives a negative
    // speed.
    const float v = eng::dot(rb->velocity(), pc->transform().forward());
    // The old jet goes before the next one is made, and must be destroyed through `pc` while that
    // still points to it.
    world.destroy(pc->gameObject());
    step();
    return v;
  };
  const float forward = speedAfter(1), back = speedAfter(-1);
  EXPECT_GT(forward, 0);
  EXPECT_NEAR(back, -0.5f * forward, 0.02f * forward);
}

struct BoundsCase {
  // x and z are held to -1000..1000 and y to 0..200, each on its own: (-1500, 50, 1200) ends at
  // (-1000, 50, 1000). The last case lies just inside the limits and must come back unchanged.
  Vec3 start, want;
};

class PlayerJetBounds : public PlayerJet, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(PlayerJetBounds, StaysInsideTheSquareAndUnderTheCeiling) {
  // Without a rigidbody there is no velocity to carry the jet on, so one step shows the clamp by
  // itself.
  jet(GetParam().start, false);
  physicsSteps(1);
  EXPECT_NEAR(eng::distance(pc->transform().position(), GetParam().want), 0, 1e-3f)
      << "from " << GetParam().start.x << "," << GetParam().start.y << "," << GetParam().start.z;
}

INSTANTIATE_TEST_SUITE_P(Square, PlayerJetBounds,
                         ::testing::Values(BoundsCase{{1100, 50, 20}, {1000, 50, 20}},
                                           BoundsCase{{-1500, 50, 1200}, {-1000, 50, 1000}},
                                           BoundsCase{{300, 80, -1001}, {300, 80, -1000}},
                                           BoundsCase{{0, 250, 0}, {0, 200, 0}}, BoundsCase{{0, -3, 0}, {0, 0, 0}},
                                           BoundsCase{{999, 199, -999}, {999, 199, -999}}));

TEST_F(PlayerJet, FlyingPastTheEdgeIsHeldThereWhileTheOtherCoordinatesMove) {
  jet({995, 100, 0});
  // Starting 5 short of the edge at 60 per second, the jet gets there after a twelfth of a second;
  // the remaining steps push against the edge.
  rb->setVelocity({60, 10, 20});
  float lastY = 100, lastZ = 0;
  for (int i = 0; i < 30; ++i) {
    physicsSteps(1);
    const Vec3 p = pc->transform().position();
    // The clamp runs before the body moves, so it overshoots by at most one step's travel.
    EXPECT_LE(p.x, 1000 + 60 * world.time().fixedDeltaTime + 1e-3f);
    // Strictly greater on each step: being held in x must not stop the climb or the drift in z.
    EXPECT_GT(p.y, lastY);
    EXPECT_GT(p.z, lastZ);
    lastY = p.y;
    lastZ = p.z;
  }
}

struct HitCase {
  const char* name;
  const char* tag;
  const char* line;
  bool hurts;
};

class PlayerJetHits : public PlayerJet, public ::testing::WithParamInterface<HitCase> {};

TEST_P(PlayerJetHits, EachHurtingContactCostsOneDamage) {
  jet();
  auto& cam = make("cam");
  auto* shake = cam.addComponent<game::CameraShake>();
  pc->camShake = shake;
  health() = 1;
  touchedBy(GetParam().name, GetParam().tag);
  EXPECT_NEAR(health(), GetParam().hurts ? 0.99f : 1.f, 1e-6f);
  if (GetParam().line[0]) {
    EXPECT_TRUE(logged(GetParam().line));
  }
  // The mini rocket is the one contact in the table that shakes the camera. The name is wrapped in
  // a string because comparing two char pointers would compare addresses.
  EXPECT_EQ(shake->shake, std::string(GetParam().name) == "bullet_minirocket(Clone)" ? 0.6f : 0.f);
  EXPECT_FALSE(emitter->emit) << "no smoke at full health";
}

// Bullets count by their full name, so "bullet_enemy" without the suffix does no harm, while a
// building counts by its tag and may have any name, here "block".
INSTANTIATE_TEST_SUITE_P(
    Contacts, PlayerJetHits,
    ::testing::Values(HitCase{"bullet_enemy(Clone)", "Untagged", "Collide With Bullet", true},
                      HitCase{"bullet_enemy air(Clone)", "Untagged", "Collide With Bullet", true},
                      HitCase{"bullet_minirocket(Clone)", "Untagged", "Collide With MiniRocket", true},
                      HitCase{"block", "buildings", "Collide With Building", true},
                      HitCase{"bullet_enemy", "Untagged", "", false}, HitCase{"sea", "Untagged", "", false}));

TEST_F(PlayerJet, ATriggerRoundHurtsAsAContactDoes) {
  jet();
  health() = 1;
  eng::GameObject& round = make("bullet_enemy(Clone)");
  auto* box = round.addComponent<eng::BoxCollider>();
  box->setIsTrigger(true);
  // The trigger handler gets a collider rather than a collision, so the round is recognised
  // through the object that carries the collider.
  pc->onTriggerEnter(*box);
  EXPECT_NEAR(health(), 0.99f, 1e-6f);
  EXPECT_TRUE(logged("Collide With Bullet"));
}

// The gun and the missiles share the trigger logic: with both buttons held only the gun fires.
TEST_F(PlayerJet, WithBothFireButtonsHeldOnlyTheGunFires) {
  jet();
  auto launcher = [&](const char* name) {
    eng::GameObject& go = make(name, {0, 100, 2}, &pc->gameObject());
    auto* l = go.addComponent<game::WeaponLauncher>();
    // Ammunition must be finite, because the drop from 1000 is how shots are counted.
    l->InfinityAmmo = false;
    l->Ammo = l->AmmoMax = 1000;
    l->FireRate = 0;
    return l;
  };
  game::WeaponLauncher* gun = launcher("Gun");
  game::WeaponLauncher* rack = launcher("Rack");
  pc->b_WeaponLauncher = gun;
  pc->m_WeaponLauncher = rack;
  step();
  pc->EnableShootBullet();
  pc->EnableShootMissile();
  step(10);
  EXPECT_GT(1000 - gun->Ammo, 0);
  EXPECT_EQ(rack->Ammo, 1000) << "no missile while the gun fires";
  // Just the gun is let go. The missile button is still held from before, so the rack has to start
  // without a new press.
  pc->DisableShootBullet();
  const int gunShots = 1000 - gun->Ammo;
  step(10);
  EXPECT_EQ(1000 - gun->Ammo, gunShots);
  EXPECT_GT(1000 - rack->Ammo, 0) << "the missiles fire once the gun lets go";
}

// A bullet that hits the jet flashes the hit overlays, and health reaching exactly 0 crashes it.
TEST_F(PlayerJet, ABulletHitFlashesTheScreenAndExactlyZeroHealthCrashes) {
  jet();
  eng::GameObject& hud = make("HitHud");
  auto* flash = hud.addComponent<game::HittedGUI>();
  for (int i = 0; i < 5; ++i) {
    auto* img = make("Splash" + std::to_string(i), {0, 0, 0}, &hud).addComponent<eng::Image>();
    // All splashes start fully transparent, so any alpha above zero comes from the hit. The check
    // takes the brightest one, leaving open which splash lights up.
    img->color.a = 0;
    flash->hittedGUI.push_back(img);
  }
  pc->hittedGUI = flash;
  step();
  health() = 0.02f;
  touchedBy("bullet_enemy(Clone)");
  float lit = 0;
  for (auto& img : flash->hittedGUI) lit = std::max(lit, img->color.a);
  EXPECT_GT(lit, 0.f) << "a splash lights up";
  EXPECT_FALSE(logged("Plane Crash"));
  EXPECT_FALSE(game::GameManager::Instance().isLost());
  // Set to just what one hit costs, so the subtraction ends on 0 itself and tests the boundary
  // rather than a value below it.
  health() = 0.01f;
  touchedBy("bullet_enemy(Clone)");
  ASSERT_EQ(health(), 0.f);
  EXPECT_TRUE(logged("Plane Crash")) << "0 is dead";
  EXPECT_EQ(game::GameManager::Instance().GameStatus, "Loose") << "and the level is lost at 0, not below";
}

TEST_F(PlayerJet, SmokeThickensAsHealthFalls) {
  jet();
  struct {
    float health;
    bool on;
    float lo, hi;
  } table[] = {
      {0.5f, false, 0, 0}, {0.30f, true, 20, 40}, {0.2f, true, 20, 40}, {0.15f, true, 50, 100}, {0.4f, true, 50, 100}};
  // The rows run in order on one jet, and the order matters: 0.4 comes after 0.15 to show that
  // regained health neither stops nor thins the smoke.
  for (const auto& r : table) {
    health() = r.health + 0.01f;  // the building takes 0.01
    touchedBy("block", "buildings");
    EXPECT_EQ(emitter->emit, r.on) << r.health;
    if (r.on) {
      EXPECT_EQ(emitter->minEmission, r.lo) << r.health;
      EXPECT_EQ(emitter->maxEmission, r.hi) << r.health << " (once on, the smoke only thickens)";
    }
  }
}

TEST_F(PlayerJet, CrashAtZeroHealthLeavesOneWreckThatTheJetCameraFollows) {
  jet({100, 120, -50});
  eng::GameObject& wreck = make("jet_wreck");
  // The template stays hidden in the scene; the crash makes a copy of it.
  wreck.setActive(false);
  pc->deadObj = &wreck;
  eng::GameObject& cam = make("JetCamera", {100, 130, -80});
  cam.tag = "Jet";
  auto* follow = cam.addComponent<game::CameraSmoothFollow>();
  follow->Target = &pc->transform();
  // Kept for comparing addresses after the crash; it must not be dereferenced once the jet is
  // gone.
  eng::GameObject* jetObj = &pc->gameObject();
  eng::GameObject& controls = make("JetControls");
  auto* touch = controls.addComponent<eng::TouchController>();
  controls.addComponent<game::JetHud>()->jet = pc;
  step();
  EXPECT_TRUE(touch->enabled());

  // Enough for one hit but not two: the first leaves 0.005 and the second goes through zero.
  health() = 0.015f;
  touchedBy("bullet_enemy(Clone)");
  EXPECT_FALSE(logged("Plane Crash")) << "health left";
  touchedBy("bullet_enemy(Clone)");
  EXPECT_EQ(loggedCount("Plane Crash"), 1);
  // Must come before the next step, while the jet still exists to receive it; a crash that ran
  // again here would leave a second wreck.
  touchedBy("block", "buildings");  // a second contact in the same frame
  EXPECT_EQ(loggedCount("Plane Crash"), 1);
  step();

  std::vector<eng::GameObject*> wrecks;
  for (eng::GameObject* g : world.liveObjects())
    if (g->name.rfind("jet_wreck(", 0) == 0) wrecks.push_back(g);
  // Stops the test on a wrong count, since the lines below index the first wreck.
  ASSERT_EQ(wrecks.size(), 1u) << "exactly one wreck";
  EXPECT_NEAR(eng::distance(wrecks[0]->transform().position(), {100, 120, -50}), 0, 1e-3f);
  EXPECT_EQ(follow->Target.get(), &wrecks[0]->transform());
  bool jetAlive = false;
  for (eng::GameObject* g : world.liveObjects()) jetAlive |= g == jetObj;
  EXPECT_FALSE(jetAlive) << "the jet is removed";
  step();
  EXPECT_FALSE(touch->enabled()) << "the touch controls go with the jet, clear of the result panel";
  // Measured after the camera has switched to the wreck, so the later distance shows it
  // approaching its new target.
  const float before = eng::distance(cam.transform().position(), wrecks[0]->transform().position());
  stepSeconds(2);
  EXPECT_LT(eng::distance(cam.transform().position(), wrecks[0]->transform().position()), before)
      << "the chase camera closes on the wreck";
}

}  // namespace
