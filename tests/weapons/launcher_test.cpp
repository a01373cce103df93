// The player's launchers: rate of fire, magazine and reload, endless ammunition, aiming
// through the crosshair, lock-on, the game-wide counters; the trigger-held guns; the weapon
// selector and its keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/scene/asset_database.h"
#include "engine/services/screen.h"
#include "engine/ui/gui.h"
#include "engine/ui/text.h"
#include "state/global_game_state.h"
#include "state/indicator.h"
#include "tests/support/world_fixture.h"
#include "weapons/bullet_cs.h"
#include "weapons/damage.h"
#include "weapons/gun_shooter.h"
#include "weapons/missile_cs.h"
#include "weapons/weapon_launcher.h"

namespace game {
namespace {

class Launcher : public eng::test::World {
 protected:
  /// How many shells are out, and the widest any flies off the gun's axis (x or y over z).
  std::pair<int, float> scatter() {
    float widest = 0;
    int n = 0;
    for (eng::GameObject* g : world.liveObjects()) {
      if (g->name != "Shell(Clone)") continue;
      ++n;
      const eng::Vec3 d = g->transform().forward();
      widest = std::max({widest, std::abs(d.x / d.z), std::abs(d.y / d.z)});
    }
    return {n, widest};
  }
  Launcher() {
    eng::Screen::set(1280, 720);
    // Templates live in the prefab container, as the shipped projectiles do.
    shell = &eng::AssetDatabase::prefabWorld().create("Shell");
    shell->addComponent<eng::Rigidbody>()->setUseGravity(false);
    shell->addComponent<Damage>()->HitedActive = false;
  }
  ~Launcher() override { eng::AssetDatabase::prefabWorld().destroyImmediate(*shell); }
  /// A launcher `Name` under Player/Rig (so it aims through the crosshair when `onPlayer`).
  WeaponLauncher& launcher(const std::string& name, bool onPlayer = false) {
    eng::GameObject& root = make(onPlayer ? "Player" : "Turret");
    eng::GameObject& rig = make("Rig", {0, 0, 0}, &root);
    eng::GameObject& go = make(name, {0, 1, 0}, &rig);
    WeaponLauncher* l = go.addComponent<WeaponLauncher>();
    l->Shell = shell;
    l->ShellOuter = {&make("Out", {0, 1, 1}, &go).transform()};
    return *l;
  }
  int shells() {
    int n = 0;
    for (eng::GameObject* g : world.liveObjects()) n += g->name == "Shell(Clone)" && !g->isDestroyed();
    return n;
  }
  /// Holds the trigger for `frames` frames (Shoot every frame) and returns the frames that fired.
  std::vector<int> hold(WeaponLauncher& l, int frames) {
    std::vector<int> fired;
    for (int f = 0; f < frames; ++f) {
      const int before = shells();
      l.Shoot();
      if (shells() > before) fired.push_back(f);
      step();
    }
    return fired;
  }
  eng::GameObject* shell;
};

TEST_F(Launcher, FiresAtOncethenEveryFireRateEmptiesItsMagazineAndReloads) {
  WeaponLauncher& l = launcher("Cannon");
  l.FireRate = 0.1f;
  step();
  step(30);  // the clock runs past the first FireRate
  // 150 frames are enough for ten shots about 6 frames apart (some 60 frames), a reload of about
  // 60 more, and the first shots of the second magazine.
  std::vector<int> fired = hold(l, 60 + 90);
  // Stops the test here if there was no shot after the reload, because fired[10] is read below.
  ASSERT_GE(fired.size(), 11u);
  EXPECT_EQ(fired[0], 0) << "the first frame fires";
  // The loop ends at the gap before the tenth shot. The next gap, from fired[9] to fired[10], is
  // the reload and is checked separately.
  for (size_t i = 1; i < 10; ++i) EXPECT_GE(fired[i] - fired[i - 1], 6) << "0.1 s at 60 frames a second";
  EXPECT_LE(fired[9] - fired[8], 7);
  // The tenth shot empties the magazine; the reload takes 1 s.
  EXPECT_GE(fired[10] - fired[9], 60);
  EXPECT_LE(fired[10] - fired[9], 62);
  // Shots beyond the tenth come out of the refilled magazine: 14 shots in all would leave 10 - 4 =
  // 6.
  EXPECT_EQ(l.Ammo, 10 - int(fired.size() - 10));
}

TEST_F(Launcher, EndlessAmmunitionNeverStopsAndTheCountersNeverGoBelowZero) {
  WeaponLauncher& l = launcher("Bullet", true);
  eng::GameObject& cam = make("Jet", {0, 2, -6});
  cam.tag = "Jet";
  cam.addComponent<eng::Camera>();
  l.InfinityAmmo = true;
  // launcher() has already created the component, at a time when no camera existed, hence the
  // second awake().
  l.awake();  // looks for the jet's camera again now that it exists
  step(30);
  std::vector<int> fired = hold(l, 300);
  EXPECT_GE(fired.size(), 40u) << "5 s at one shot per 0.1 s and more";
  // No gap may exceed 7 frames, which also rules out the 60-frame reload pause. At that pace 300
  // frames give at least 42 shots, so the bound of 40 above has a little slack.
  for (size_t i = 1; i < fired.size(); ++i) EXPECT_LE(fired[i] - fired[i - 1], 7);
  EXPECT_EQ(GlobalGameState::c_bulletCount, 0);
  // Starts with fewer missiles than a second of fire uses up, so the counter has to stop at zero
  // and not run on to negative values.
  GlobalGameState::c_missileCount = 2;
  WeaponLauncher& m = launcher("Missile", true);
  m.awake();
  m.InfinityAmmo = true;
  hold(m, 60);
  EXPECT_EQ(GlobalGameState::c_missileCount, 0);
}

TEST_F(Launcher, OnThePlayerItAimsThroughTheCrosshairAtWhatItHitsOrAThousandMetresUpTheRay) {
  WeaponLauncher& l = launcher("Cannon", true);
  eng::GameObject& cam = make("Jet", {0, 2, -6});
  cam.tag = "Jet";
  eng::Camera* camera = cam.addComponent<eng::Camera>();
  Indicator& ind = makeWith<Indicator>("Hud");
  ind.Crosshair = {"textures/hud/crosshair.png", eng::Texture::solid(64, 64, 0xffffffff)};
  // Repeated after the camera and the crosshair have been made, since the launcher was created
  // before both.
  l.awake();
  step(30);
  ASSERT_EQ(l.player.get(), world.find("Player"));
  const eng::Ray ray = camera->screenPointToRay(eng::Vec3{ind.focus.x, ind.focus.y, 0});
  // aimVector() is an offset from the launcher, not a world point, so the expected point has the
  // launcher's position subtracted. With nothing in the way that point lies 1000 m along the ray.
  EXPECT_NEAR(glm::distance(l.aimVector(), ray.at(1000) - l.transform().position()), 0, 1e-2) << "the sky";
  // A wall straight down the ray: the aim is the point where the ray meets it.
  eng::GameObject& wall = make("Wall", ray.at(40));
  wall.addComponent<eng::BoxCollider>()->setSize({30, 30, 1});
  wall.transform().setRotation(eng::lookRotation(ray.direction));
  step();
  const eng::Vec3 aim = l.aimVector();
  // The wall is centred 40 m along the ray, is 1 m thick and faces it, so the near side is met at
  // 40 - 0.5 = 39.5 m.
  EXPECT_NEAR(glm::length(aim + l.transform().position() - ray.at(39.5f)), 0, 0.2f);
  // The copy faces the aim and is pushed by the unnormalised aim times ShellOutForce.
  hold(l, 1);
  step(2);
  for (eng::GameObject* g : world.liveObjects())
    if (g->name == "Shell(Clone)") {
      const eng::Vec3 v = g->get<eng::Rigidbody>()->velocity();
      // A dot product above 0.99 allows about 8 degrees of error. Only the direction is compared
      // here, not the speed.
      EXPECT_GT(glm::dot(glm::normalize(v), glm::normalize(aim)), 0.99f);
      EXPECT_GT(glm::dot(g->transform().forward(), glm::normalize(aim)), 0.99f);
    }
}

TEST_F(Launcher, ASeekerLocksAFrontTargetInRangeAfterTheDelayAndDropsItBehindItself) {
  WeaponLauncher& l = launcher("GuideMissile");
  l.Seeker = true;
  l.TimeToLock = 2;
  l.DistanceLock = 50;
  eng::GameObject& enemy = make("Jet", {0, 1, 30});
  enemy.tag = "Enemy";
  // About 30 m away, so it is as near as the first enemy and well within DistanceLock. Only its
  // direction, almost square to the launcher's forward axis, can rule it out.
  eng::GameObject& side = make("Wingman", {30, 1, 1});
  side.tag = "Enemy";
  step();
  stepSeconds(1);
  EXPECT_FALSE(l.target) << "TimeToLock has not passed since the start";
  // Brings the total to about 2.2 s, just over the 2 s of TimeToLock.
  stepSeconds(1.2f);
  EXPECT_EQ(l.target.get(), &enemy) << "the one in front, not the one abeam";
  // Still 30 m away but now behind, so the lock can be lost only through direction.
  enemy.transform().setPosition({0, 1, -30});
  step();
  EXPECT_FALSE(l.target);
  // Losing the target restarts the delay: the count is set to the current time.
  EXPECT_NEAR(l.timetolockcount, world.time().time, 0.02f);
  enemy.transform().setPosition({0, 1, 60});
  // 3 s is longer than the lock delay, so the missing lock is due to the distance of 60 m against
  // a limit of 50.
  stepSeconds(3);
  EXPECT_FALSE(l.target) << "beyond DistanceLock";
}

// A lock lasts as long as its target stays in range and inside the cone, however long that is.
// The aid marks every candidate in a cone 0.1 wider than the lock's, and the locked target
// with its own marker, each centred on the target's place on the screen.
TEST_F(Launcher, TheLockIsKeptWhileInTheConeAndTheAidMarksAWiderCone) {
  WeaponLauncher& l = launcher("GuideMissile");
  l.Seeker = true;
  l.TimeToLock = 0.5f;
  l.DistanceLock = 100;
  l.TargetLockOnTexture = {"textures/hud/lockon.png", eng::Texture::solid(16, 16, 0xffffffff)};
  l.TargetLockedTexture = {"textures/hud/locked.png", eng::Texture::solid(24, 24, 0xff0000ff)};
  eng::GameObject& camGo = make("LockCam", {0, 1, 0});
  eng::Camera* camera = camGo.addComponent<eng::Camera>();
  l.camTransform = &camGo.transform();
  // Off the nose at a cosine of `c`, 40 m out.
  auto at = [](float c) { return eng::Vec3(40 * std::sqrt(1 - c * c), 1, 40 * c); };
  eng::GameObject& ahead = make("Ahead", at(0.95f));
  ahead.tag = "Enemy";
  eng::GameObject& candidate = make("Candidate", at(0.75f));  // inside 0.8 - 0.1, outside 0.8
  candidate.tag = "Enemy";
  eng::GameObject& wide = make("Wide", at(0.65f));
  wide.tag = "Enemy";
  step();
  stepSeconds(0.7f);
  ASSERT_EQ(l.target.get(), &ahead);
  auto markers = [&](const eng::Asset<eng::Texture>& tex) {
    std::vector<eng::Rect> out;
    for (const eng::GuiCommand& g : eng::Gui::of(world).commandsOf(eng::GuiCommand::Kind::Texture))
      if (g.textureData == tex.ptr) out.push_back(g.rect);
    return out;
  };
  auto centreOf = [&](eng::GameObject& go) {
    const eng::Vec3 s = camera->worldToScreenPoint(go.transform().position());
    return eng::Vec2(float(int(s.x)), float(eng::Screen::height() - int(s.y)));
  };
  const auto locked = markers(l.TargetLockedTexture);
  ASSERT_EQ(locked.size(), 1u);
  EXPECT_NEAR(locked[0].x + 12, centreOf(ahead).x, 1);
  EXPECT_NEAR(locked[0].y + 12, centreOf(ahead).y, 1);
  const auto candidates = markers(l.TargetLockOnTexture);
  ASSERT_EQ(candidates.size(), 2u) << "the locked target and the one in the wider cone, not the wide one";
  bool sawCandidate = false;
  for (const eng::Rect& r : candidates)
    sawCandidate |= std::abs(r.x + 8 - centreOf(candidate).x) <= 1 && std::abs(r.y + 8 - centreOf(candidate).y) <= 1;
  EXPECT_TRUE(sawCandidate);

  // The lock holds for as long as the target stays inside; it goes the frame it leaves.
  ahead.transform().setPosition(at(0.81f));
  stepSeconds(10);
  EXPECT_EQ(l.target.get(), &ahead);
  ahead.transform().setPosition(at(0.79f));
  step();
  EXPECT_EQ(l.target.get(), nullptr);
}

// ---- trigger-held guns ----------------------------------------------------------------------

TEST_F(Launcher, TheTwinGunFiresPairsEveryIntervalClicksWhenEmptyAndReloads) {
  eng::GameObject& body = make("Excavator");
  eng::Rigidbody* rb = body.addComponent<eng::Rigidbody>();
  rb->setIsKinematic(true);
  eng::GameObject& gunGo = make("Gun", {0, 2, 0}, &body);
  BulletCS* gun = gunGo.addComponent<BulletCS>();
  gunGo.addComponent<eng::AudioSource>()->playOnAwake = false;
  gun->bullet = shell;
  gun->bulletpos = {&make("L", {-0.2f, 2, 1}, &gunGo).transform(), &make("R", {0.2f, 2, 1}, &gunGo).transform()};
  gun->bulletCapacity = gun->bulletCount = 4;
  gun->forceShoot = 100;
  gun->emptySound = {"click",
                     eng::AudioClip::fromSamples("click", 1, std::vector<int16_t>(eng::AudioClip::kSampleRate))};
  eng::AudioSource* speaker = gunGo.get<eng::AudioSource>();
  step(30);
  gun->SetTriggerState(true);
  EXPECT_EQ(shells(), 2) << "a press fires at once, from both muzzles";
  step();
  EXPECT_FALSE(speaker->isPlaying()) << "no click while rounds are left";
  stepSeconds(1);
  EXPECT_EQ(gun->bulletCount, 0);
  EXPECT_EQ(shells(), 8);
  EXPECT_TRUE(speaker->isPlaying()) << "the held trigger clicks on the empty magazine";
  for (eng::GameObject* g : world.liveObjects())
    if (g->name == "Shell(Clone)") {
      EXPECT_EQ(g->get<Damage>()->Owner.get(), &body) << "the gun's root owns its bullets";
    }
  gun->SetTriggerState(false);
  gun->Reload();
  EXPECT_EQ(gun->bulletCount, 4);
  MissileCS* rack = gunGo.addComponent<MissileCS>();
  rack->missileObj = shell;
  rack->bulletpos = gun->bulletpos;
  rack->bulletCapacity = rack->bulletCount = 1;
  step();
  const int before = shells();
  rack->SetTriggerState(true);
  stepSeconds(1);
  EXPECT_EQ(shells(), before + 2) << "one launch of two, then empty";
  EXPECT_EQ(rack->bulletCount, 0);
}

// Each shot leaves along the gun plus a scatter of up to spread / 100 x 0.2 on each axis.
TEST_F(Launcher, TheGunsShotsScatterWithinItsSpread) {
  for (float spread : {0.f, 10.f}) {
    SCOPED_TRACE(spread);
    world.clear();
    eng::GameObject& gunGo = make("Gun", {0, 2, 0});
    BulletCS* gun = gunGo.addComponent<BulletCS>();
    gun->bullet = shell;
    gun->bulletpos = {&make("L", {0, 2, 1}, &gunGo).transform()};
    gun->unlimitedAmmo = true;
    gun->spread = spread;
    step();
    gun->SetTriggerState(true);
    stepSeconds(3);
    gun->SetTriggerState(false);
    const auto [n, widest] = scatter();
    EXPECT_GE(n, 10);
    if (spread == 0) {
      EXPECT_LT(widest, 1e-5f) << "straight along the gun";
    } else {
      EXPECT_LE(widest, spread / 100 * 0.2f / (1 - spread / 100 * 0.2f) + 1e-4f);
      EXPECT_GT(widest, spread / 100 * 0.2f * 0.5f) << "the shots do spread";
    }
  }
}

// A volley launcher fires NumBullet volleys from its two outer points per shot, each volley
// scattered by up to Spread / 100 x 0.2 on each axis.
TEST_F(Launcher, AVolleyScattersEachPairWithinItsSpread) {
  for (float spread : {0.f, 10.f}) {
    SCOPED_TRACE(spread);
    world.clear();
    WeaponLauncher& l = launcher("Pod");
    l.Shell = nullptr;
    l.pl = true;
    l.Missile = shell;
    l.NumBullet = 20;
    l.Spread = spread;
    l.InfinityAmmo = true;
    l.MissileOuter = {&make("ML", {-1, 1, 0}, &l.gameObject()).transform(),
                      &make("MR", {1, 1, 0}, &l.gameObject()).transform()};
    stepSeconds(1);  // past the first fire interval
    l.Shoot();
    const auto [n, widest] = scatter();
    EXPECT_EQ(n, 40) << "20 volleys of two";
    if (spread == 0) {
      EXPECT_LT(widest, 1e-5f);
    } else {
      EXPECT_LE(widest, spread / 100 * 0.2f / (1 - spread / 100 * 0.2f) + 1e-4f);
      EXPECT_GT(widest, spread / 100 * 0.2f * 0.5f);
    }
  }
}

TEST_F(Launcher, TheSelectorPicksWithItsButtonsShowsTheNameAndFiresWhileTheTriggerIsHeld) {
  world.input().bindButton("Gun2", {eng::Key::F2});
  world.input().bindButton("Gun5", {eng::Key::F5});
  world.input().bindButton("WeaponFire", {eng::Key::Mouse0});
  // The test never passes this text to the selector, which has to find it by itself.
  eng::Text* info = make("infotext").addComponent<eng::Text>();
  GunShooter& gs = makeWith<GunShooter>("Rig");
  for (int i = 0; i < 5; ++i) gs.Guns.push_back(&launcher("Gun" + std::to_string(i)).gameObject());
  step();
  EXPECT_EQ(info->text, "Heat Seeker Missile");
  tapKey(eng::Key::F2);
  step(2);
  // Button names count from one and CurrentGun from zero, so "Gun2" selects index 1 and "Gun5"
  // index 4.
  EXPECT_EQ(gs.CurrentGun, 1);
  EXPECT_EQ(info->text, "Minigun");
  tapKey(eng::Key::F5);
  step(2);
  EXPECT_EQ(info->text, "Naparm Missile");
  step(30);
  pressKey(eng::Key::Mouse0);
  step(10);
  EXPECT_TRUE(gs.Shooting);
  EXPECT_GE(shells(), 1);
  // Only the fifth launcher has fired, so each shell in the world is one round from its magazine
  // of 10.
  EXPECT_EQ(gs.Guns[4]->get<WeaponLauncher>()->Ammo, 10 - shells());
  releaseKey(eng::Key::Mouse0);
  step();
  EXPECT_FALSE(gs.Shooting);
}

}  // namespace
}  // namespace game
