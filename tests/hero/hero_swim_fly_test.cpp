// Swimming, flying and the rescue: water entry and exit through real trigger events (the body
// and the trigger volume both reporting, overlapping volumes, the ragdoll), floating depth,
// the swim and fly movement rules, the flight toggles with take-off and every landing rule,
// the lift-off hop, the dive tilt, and the pickup and drop-off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/input_bindings.h"
#include "engine/ui/text.h"
#include "hero/hero_fly_button.h"
#include "hero/hero_swim_fly_effects.h"
#include "engine/kit/minimap_marker.h"
#include "engine/physics/sphere_collider.h"
#include "state/level_manager.h"
#include "tests/hero/hero_rig.h"
#include "tests/support/world_fixture.h"

namespace {

using game::BaseState;

class HeroSwimFlyTest : public eng::test::World {
 protected:
  HeroSwimFlyTest() {
    world.setFrameTime(0.02f);  // one fixed step per frame
    rig = std::make_unique<game::test::HeroRig>(world);
    // The shipped robot's trigger volume: a sphere round its middle, wider than the capsule.
    sphereObj = &world.create("TriggerVolume", &rig->robot->transform());
    sphereObj->transform().setLocalPosition({0, 2, 0});
    auto* sphere = sphereObj->addComponent<eng::SphereCollider>();
    sphere->setRadius(1.4f);
    sphere->setIsTrigger(true);
    hips = &world.create("Hips", &rig->robot->transform());
    hips->transform().setLocalPosition({0, 2, 0});
    c().rootBone = &hips->transform();
    c().animCtrl.swim = game::test::shippedController("anim/robot_swim.json");
    c().animCtrl.fly = game::test::shippedController("anim/robot_fly.json");
    step(5);
  }
  game::HeroCtrl& c() { return *rig->ctrl; }
  eng::Rigidbody& body() { return *rig->body; }
  eng::Vec3 pos() const { return rig->robot->transform().position(); }

  /// A water volume as the levels build them: a trigger box named "WaterTrigger".
  eng::GameObject& water(eng::Vec3 centre, eng::Vec3 size) {
    eng::GameObject& o = world.create("WaterTrigger");
    o.transform().setPosition(centre);
    auto* box = o.addComponent<eng::BoxCollider>();
    box->setSize(size);
    box->setIsTrigger(true);
    return o;
  }
  /// Puts the robot at `p` at rest and runs one step so the triggers see it there.
  void moveTo(eng::Vec3 p) {
    body().setPosition(p);
    body().setVelocity({0, 0, 0});
    step();
  }
  /// The camera pitched `degrees` down (0 = level), looking along +z like the robot.
  void pitchCamera(float degrees) { rig->camObj->transform().setEulerAngles({degrees, 0, 0}); }
  /// A trigger box tagged for the rescue, with a minimap marker.
  eng::GameObject& rescuePoint(const char* tag, eng::Vec3 at) {
    eng::GameObject& o = world.create(std::string(tag) + "Point");
    o.tag = tag;
    o.transform().setPosition(at);
    auto* box = o.addComponent<eng::BoxCollider>();
    box->setSize({2, 2, 2});
    box->setIsTrigger(true);
    o.addComponent<eng::MinimapMarker>();
    return o;
  }

  std::unique_ptr<game::test::HeroRig> rig;
  eng::GameObject* sphereObj = nullptr;
  eng::GameObject* hips = nullptr;
};

// ---- water ----

TEST_F(HeroSwimFlyTest, DroppingIntoDeepWaterSinksAtFiveThenFloatsAtTheSurfaceOffset) {
  rig->floor->transform().setPosition({0, -20.5f, 0});  // a pool 20 m deep
  water({0, -10, 0}, {40, 20, 40});                     // surface at y = 0
  moveTo({0, 3, 0});
  int frames = 0;
  while (c().baseState != BaseState::Swim && frames++ < 100) step();
  ASSERT_EQ(c().baseState, BaseState::Swim);
  EXPECT_NEAR(body().velocity().y, -5, 1e-3f) << "entry pushes the robot down at 5 m/s";
  EXPECT_FALSE(body().useGravity());
  EXPECT_FLOAT_EQ(c().distY, 0);
  EXPECT_EQ(rig->anim->runtimeController(), c().animCtrl.swim.get());

  stepSeconds(10);
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 150; ++i) {
    step();
    lo = std::min(lo, pos().y);
    hi = std::max(hi, pos().y);
  }
  EXPECT_NEAR((lo + hi) / 2, -c().offsetToSurf, 0.3f) << "floats about offsetToSurf below the surface";
  EXPECT_LT(hi - lo, 0.6f) << "and stays there";
  EXPECT_NEAR(rig->anim->getFloat("WaterLevel"), c().distY - pos().y, 0.02f) << "set from the depth as the step began";
  EXPECT_FLOAT_EQ(body().drag(), c().waterDrag);
}

TEST_F(HeroSwimFlyTest, BodyAndTriggerVolumeReportingTheSameWaterCountAsOneVolume) {
  water({0, 0, 0}, {20, 8, 20});  // x in [-10, 10], surface at 4
  moveTo({0, 1, 0});
  ASSERT_EQ(c().baseState, BaseState::Swim);
  EXPECT_EQ(c().water.count(), 1);
  // The capsule (radius 0.8) is out past the edge, the wider trigger sphere (1.4) still in.
  moveTo({11.1f, 1, 0});
  EXPECT_EQ(c().baseState, BaseState::Swim) << "one of the robot's colliders still touches the water";
  EXPECT_FALSE(body().useGravity());
  moveTo({14, 1, 0});
  EXPECT_EQ(c().baseState, BaseState::Base);
  EXPECT_TRUE(body().useGravity());
  EXPECT_FLOAT_EQ(c().distY, 0);
  EXPECT_EQ(rig->anim->runtimeController(), c().animCtrl.baseC.get());
  EXPECT_TRUE(c().water.empty());
}

TEST_F(HeroSwimFlyTest, OverlappingVolumesKeepTheRobotSwimmingAtTheHighestSurface) {
  water({0, 0, 0}, {20, 4, 20});   // surface 2, x in [-10, 10]
  water({10, 1, 0}, {20, 6, 20});  // surface 4, x in [0, 20]
  moveTo({5, 0, 0});
  ASSERT_EQ(c().baseState, BaseState::Swim);
  EXPECT_FLOAT_EQ(c().distY, 4);
  moveTo({-5, 0, 0});  // out of the deeper one only
  EXPECT_EQ(c().baseState, BaseState::Swim);
  EXPECT_FALSE(body().useGravity());
  EXPECT_FLOAT_EQ(c().distY, 2);
  moveTo({5, 0, 0});  // back into the second: still swimming, surface raised, no new plunge
  EXPECT_FLOAT_EQ(c().distY, 4);
  EXPECT_GT(body().velocity().y, -4.f);
  moveTo({-30, 0, 0});
  EXPECT_EQ(c().baseState, BaseState::Base);
  EXPECT_TRUE(body().useGravity());
}

TEST_F(HeroSwimFlyTest, WaterIsIgnoredWhileRagdolledAndWhenSwimmingIsOff) {
  for (bool ragdoll : {true, false}) {
    SCOPED_TRACE(ragdoll ? "ragdoll" : "canSwim off");
    const BaseState held = ragdoll ? BaseState::PhysX : BaseState::Base;
    c().baseState = held;
    c().canSwim = ragdoll;
    eng::GameObject& w = water({40, 0, 0}, {10, 8, 10});
    moveTo({40, 1, 0});
    EXPECT_EQ(c().baseState, held);
    EXPECT_TRUE(body().useGravity());
    EXPECT_FLOAT_EQ(c().distY, 0);
    if (!ragdoll) c().baseState = BaseState::Swim;  // as if it swam in: leaving is ignored the same way
    moveTo({0, 1, 0});
    EXPECT_EQ(c().baseState, ragdoll ? held : BaseState::Swim);
    world.destroy(w);
    c().baseState = BaseState::Base;
    c().canSwim = true;
    step();
  }
}

TEST_F(HeroSwimFlyTest, WaterWithoutASwimSetSinksTheRobotButKeepsItsState) {
  c().animCtrl.swim = {};
  water({0, 0, 0}, {20, 8, 20});
  moveTo({0, 1, 0});
  EXPECT_EQ(c().baseState, BaseState::Base);
  EXPECT_FALSE(body().useGravity());
  EXPECT_NEAR(body().velocity().y, -5, 1e-3f);
}

struct SwimMove {
  const char* name;
  float depth;  // distY - robot height
  bool grounded;
  float h, v;
  eng::Vec3 velocity;  // expected body velocity after one step from rest
};

TEST_F(HeroSwimFlyTest, SwimmingFollowsTheCameraWhenDeepAndTheRobotWhenShallow) {
  pitchCamera(30);
  const float s = 2.5f, c30 = std::cos(0.5236f), s30 = std::sin(0.5236f);
  const float lift = 2 * 0.02f * 2;  // one buoyancy blend from rest toward (0, 2, 0)
  const SwimMove cases[] = {
      {"deep forward dives where the camera looks", 3, false, 0, 1, {0, -s30 * s, c30 * s}},
      {"deep strafe", 3, true, 1, 0, {s, 0, 0}},
      {"deep diagonal is normalized", 3, false, 1, 1, eng::normalized({1, -s30, c30}) * s},
      {"shallow on the ground wades along the robot", 1, true, 0, 1, {0, 0, s}},
      // Above the floating depth both blends pull toward the negated targets: the input with the
      // lift reverses, so the robot drifts back and down until it is deep enough to swim again.
      {"shallow afloat blends away from the input plus lift", 1, false, 1, 1, {-0.04f, -0.08f - 1.92f * 0.04f, -0.04f}},
      {"no input only floats", 3, false, 0, 0, {0, lift, 0}},
  };
  c().baseState = BaseState::Swim;
  for (const SwimMove& m : cases) {
    SCOPED_TRACE(m.name);
    body().setVelocity({0, 0, 0});
    c().distY = pos().y + m.depth;
    c().grounded = m.grounded;
    c().h = m.h;
    c().v = m.v;
    c().mX = 0;
    c()._Swim();
    const eng::Vec3 got = body().velocity();
    EXPECT_NEAR(got.x, m.velocity.x, 1e-3f);
    EXPECT_NEAR(got.y, m.velocity.y, 1e-3f);
    EXPECT_NEAR(got.z, m.velocity.z, 1e-3f);
  }
}

// ---- flight toggles, take-off, landing ----

TEST_F(HeroSwimFlyTest, FlightTogglesFollowTheirTable) {
  struct Row {
    const char* calls;  // S = FlyStart, E = flyend
    bool start, end, flying, over, toggle;
  };
  const Row rows[] = {
      {"S", true, false, false, true, true},    {"SS", false, true, true, false, false},
      {"SE", false, true, true, false, true},   {"SES", false, true, true, false, false},
      {"SSS", true, false, false, true, true},  {"E", false, true, true, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.calls);
    c().tooggle = c().isflystart = c().isflyend = c().isflying = c().isflingover = false;
    c().count = -1;
    for (const char* p = r.calls; *p; ++p) *p == 'S' ? c().FlyStart() : c().flyend();
    EXPECT_EQ(c().isflystart, r.start);
    EXPECT_EQ(c().isflyend, r.end);
    EXPECT_EQ(c().isflying, r.flying);
    EXPECT_EQ(c().isflingover, r.over);
    EXPECT_EQ(c().tooggle, r.toggle);
    EXPECT_EQ(c().count, r.calls == std::string("E") ? -1 : 0);
  }
}

TEST_F(HeroSwimFlyTest, ASecondPressOrFlyendLandsInTheAir) {
  for (bool byFlyend : {false, true}) {
    SCOPED_TRACE(byFlyend ? "flyend" : "second FlyStart");
    c().tooggle = false;
    c().FlyStart();
    step();
    ASSERT_EQ(c().baseState, BaseState::Fly);
    EXPECT_NEAR(body().velocity().y, 10, 0.5f);
    EXPECT_FALSE(body().useGravity());
    stepSeconds(1);
    ASSERT_EQ(c().baseState, BaseState::Fly) << "no input: it rises and hovers";
    EXPECT_GT(rig->height(), 3.f);
    EXPECT_FLOAT_EQ(body().drag(), c().flyDrag);
    EXPECT_TRUE(logged("infly"));
    eng::Log::clear();
    byFlyend ? c().flyend() : c().FlyStart();
    step();
    EXPECT_EQ(c().baseState, BaseState::Base);
    EXPECT_TRUE(logged("flyoff"));
    EXPECT_TRUE(body().useGravity());
    EXPECT_FLOAT_EQ(body().drag(), c().baseDrag);
    EXPECT_EQ(rig->anim->runtimeController(), c().animCtrl.baseC.get());
    const float rising = body().velocity().y;
    stepSeconds(0.3f);  // gravity takes over (a longer fall would start the ragdoll)
    EXPECT_LT(body().velocity().y, rising - 2.5f) << "it falls";
    if (byFlyend) {
      c().FlyStart();  // flyend left the toggle on: this press only switches it off
      step(3);
      EXPECT_EQ(c().baseState, BaseState::Base);
    }
  }  // the next round takes off again from the fall
}

TEST_F(HeroSwimFlyTest, GroundContactLandsOnTheFifthCountedStepAndTheToggleStaysOn) {
  c().FlyStart();
  step();
  ASSERT_EQ(c().baseState, BaseState::Fly);
  c().h = c().v = c().mX = 0;
  const bool contacts[] = {true, true, false, true, false, true};
  for (bool g : contacts) {
    c().grounded = g;
    c()._Fly();
    EXPECT_EQ(c().baseState, BaseState::Fly);
  }
  c().grounded = true;
  c()._Fly();
  EXPECT_EQ(c().baseState, BaseState::Base) << "the fifth grounded step, gaps allowed";
  EXPECT_EQ(c().counter, 0);
  EXPECT_TRUE(c().tooggle);
  step(3);
  c().FlyStart();  // switches the toggle off: no take-off
  step(3);
  EXPECT_EQ(c().baseState, BaseState::Base);
  c().FlyStart();
  step();
  EXPECT_EQ(c().baseState, BaseState::Fly);
}

TEST_F(HeroSwimFlyTest, TakeOffRestartsTheGroundContactCount) {
  c().counter = 4;  // left by an earlier flight that landed another way
  c().FlyStart();
  step();
  ASSERT_EQ(c().baseState, BaseState::Fly);
  EXPECT_EQ(c().counter, 0);
  c().grounded = true;  // the robot is still near the ground right after take-off
  c().h = c().v = 0;
  c()._Fly();
  EXPECT_EQ(c().baseState, BaseState::Fly) << "a stale count would land it on its first step";
}

TEST_F(HeroSwimFlyTest, PushingOnTheGroundInFlightHopsAfterSixTenthsOfASecond) {
  c().baseState = BaseState::Fly;
  c().isflingover = true;
  c().grounded = true;
  c().v = 1;
  c().groundTime = 0;
  body().setVelocity({0, 0, 0});
  for (int i = 0; i < 30; ++i) c()._Fly();
  EXPECT_LT(body().velocity().y, 0.1f) << "no hop within 0.6 s";
  c()._Fly();
  EXPECT_NEAR(body().velocity().y, 22 * 0.62f, 0.05f);
  EXPECT_FLOAT_EQ(c().groundTime, 0);
}

TEST_F(HeroSwimFlyTest, FlightFollowsTheCameraAndTurnsAtTheSwimRate) {
  pitchCamera(20);
  c().baseState = BaseState::Fly;
  c().isflingover = true;
  c().grounded = false;
  c().flyRotSpeed = 5;  // not the turn rate
  c().diveRotSpeed = 2;
  c().h = 0;
  c().v = 1;
  c().mX = 1;
  c()._Fly();
  const eng::Vec3 look = rig->camObj->transform().forward();
  EXPECT_NEAR(eng::distance(body().velocity(), look * 7.5f), 0, 1e-3f);
  EXPECT_NEAR(rig->yaw(), 0.02f * 2 * 55, 1e-3f);
}

TEST_F(HeroSwimFlyTest, FlyingIntoWaterSwims) {
  water({0, -2, 12}, {10, 6, 10});  // surface at 1, x in [-5, 5], z in [7, 17]
  c().FlyStart();
  step();
  ASSERT_EQ(c().baseState, BaseState::Fly);
  stepSeconds(1);
  moveTo({0, 0, 12});
  EXPECT_EQ(c().baseState, BaseState::Swim);
  EXPECT_FLOAT_EQ(c().distY, 1);
}

// ---- the flight controls ----

TEST_F(HeroSwimFlyTest, FlyButtonKeyAndPadTakeOffAndLandAndTheCaptionFollows) {
  // The shipped bindings: T is the flight switch, Z the landing.
  std::ifstream f(std::string(ROBODIG_SOURCE_ASSETS) + "/input.json");
  std::stringstream text;
  text << f.rdbuf();
  auto bindings = eng::InputBindings::fromJson(nlohmann::json::parse(text.str()), "input.json");
  ASSERT_TRUE(bindings) << bindings.error();
  bindings.value().applyTo(world.input());
  eng::GameObject& onScreen = world.create("FlyButton");
  onScreen.setActive(false);
  eng::GameObject& caption = world.create("Label", &onScreen.transform());
  rig->robot->setActive(false);  // the scene links the button before the robot wakes
  auto* button = rig->robot->addComponent<game::HeroFlyButton>();
  button->button = &onScreen;
  button->label = caption.addComponent<eng::Text>();
  rig->robot->setActive(true);
  EXPECT_TRUE(onScreen.activeSelf()) << "shown while the robot is in play";
  step();
  EXPECT_EQ(button->label->text, "Fly");

  button->Press();  // the on-screen button
  step();
  EXPECT_EQ(c().baseState, BaseState::Fly);
  step();
  EXPECT_EQ(button->label->text, "Land");
  button->Press();
  step();
  EXPECT_EQ(c().baseState, BaseState::Base) << "pressed again in the air it lands";
  EXPECT_FALSE(c().tooggle);

  pressKey(eng::Key::G);
  step();
  releaseKey(eng::Key::G);
  step();
  EXPECT_EQ(c().baseState, BaseState::Fly);
  pressKey(eng::Key::Z);
  step();
  releaseKey(eng::Key::Z);
  step();
  EXPECT_EQ(c().baseState, BaseState::Base);
  EXPECT_TRUE(c().tooggle) << "Z lands and leaves the switch on";
  EXPECT_EQ(button->label->text, "Fly");
  rig->robot->setActive(false);  // the excavator or the jet takes over
  EXPECT_FALSE(onScreen.activeSelf());
}

TEST_F(HeroSwimFlyTest, EnteringWaterSplashesAndFlyingHums) {
  const auto clip = [](const char* name) {
    return eng::Asset<eng::AudioClip>{std::string("audio/") + name + ".json",
                                      eng::AudioClip::fromSamples(name, 1, std::vector<int16_t>(44100, 0))};
  };
  eng::GameObject& spray = world.create("Spray");  // the template the effect copies
  auto* fx = rig->robot->addComponent<game::HeroSwimFlyEffects>();
  fx->splashEffect = &spray;
  fx->splash = world.create("SplashSound", &rig->robot->transform()).addComponent<eng::AudioSource>();
  fx->thruster = world.create("ThrusterSound", &rig->robot->transform()).addComponent<eng::AudioSource>();
  for (eng::AudioSource* s : {fx->splash.get(), fx->thruster.get()}) {
    s->playOnAwake = false;
    s->clip = clip(s == fx->splash.get() ? "splash" : "hum");
  }
  fx->thruster->loop = true;

  c().FlyStart();
  step(2);
  EXPECT_TRUE(fx->thruster->isPlaying()) << "the thruster hums in flight";
  EXPECT_FALSE(fx->splash->isPlaying());
  water({0, 0, 0}, {20, 8, 20});  // surface at 4: it flies into the water
  step(2);
  ASSERT_EQ(c().baseState, BaseState::Swim);
  EXPECT_FALSE(fx->thruster->isPlaying());
  EXPECT_TRUE(fx->splash->isPlaying());
  eng::GameObject* copy = world.find("Spray(Clone)");
  ASSERT_NE(copy, nullptr) << "a splash where it went in";
  EXPECT_FLOAT_EQ(copy->transform().position().y, 4);
  stepSeconds(2.5f);
  EXPECT_EQ(world.find("Spray(Clone)"), nullptr) << "and it clears away";
}

// ---- dive tilt ----

TEST_F(HeroSwimFlyTest, DiveTiltPitchesTheBodyAboutTheRobotsRightAxis) {
  struct Row {
    float cameraPitch;
    bool grounded;
    float tilt;
  };
  const Row rows[] = {{0, false, 0},   {45, false, 45},  {59, false, 59}, {61, false, 140},
                      {80, false, 140}, {45, true, 0},   {4, false, 4},   {-20, false, -20}};
  rig->robot->transform().setEulerAngles({0, 30, 0});
  rig->camObj->transform().setParent(&rig->robot->transform(), false);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.cameraPitch);
    rig->camObj->transform().setLocalEulerAngles({r.cameraPitch, 0, 0});
    hips->transform().setLocalRotation(eng::identity());
    c().grounded = r.grounded;
    c().curAngle = 0;
    c().DiveRotation(1 / world.time().deltaTime);  // blend factor 1: straight to the target
    EXPECT_NEAR(c().curAngle, r.tilt, 0.05f);
    const eng::Transform& t = rig->robot->transform();
    const eng::Vec3 up = hips->transform().up();
    const float applied = r.tilt > 5 ? r.tilt : 0;
    EXPECT_NEAR(eng::angle(up, t.up()), applied, 0.1f);
    EXPECT_NEAR(eng::dot(up, t.right()), 0, 1e-4f) << "no sideways twist";
    if (applied > 0) {
      EXPECT_GT(eng::dot(up, t.forward()), 0.f) << "head first";
    }
  }
  // The rate: half way in one frame at factor 0.5.
  rig->camObj->transform().setLocalEulerAngles({40, 0, 0});
  c().grounded = false;
  c().curAngle = 0;
  c().DiveRotation(0.5f / world.time().deltaTime);
  EXPECT_NEAR(c().curAngle, 20, 0.05f);
}

TEST_F(HeroSwimFlyTest, LateStepTiltsOnlyInWaterAndInFlight) {
  rig->camObj->transform().setEulerAngles({45, 0, 0});
  rig->airborne(true);
  c().grounded = false;
  c().diveRotSpeed = 2;
  c().flyRotSpeed = 4;
  for (auto [state, rate] : {std::pair{BaseState::Swim, 2.f}, {BaseState::Fly, 4.f}, {BaseState::Base, 0.f}}) {
    c().curAngle = 0;
    c().baseState = state;
    c().lateUpdate();
    EXPECT_NEAR(c().curAngle, 45 * world.time().deltaTime * rate, 1e-3f);
  }
}

// ---- the rescue ----

class HeroRescueTest : public HeroSwimFlyTest {
 protected:
  HeroRescueTest() {
    rescue = &world.create("RescueGroup");
    rescue->tag = "Rescue";
    for (const char* n : {"Survivor", "DropZone"}) world.create(n, &rescue->transform()).setActive(false);
    carSwap = &world.create("SwapButtonCar");
    civilian = &world.create("Carried", &rig->robot->transform());
    civilian->setActive(false);
    c().carSwap = carSwap;
    c().InjuredCivilian = civilian;
    lm = world.create("LevelManager").addComponent<game::LevelManager>();
    step();
    lm->Objectives = 3;
  }
  eng::GameObject* rescue = nullptr;
  eng::GameObject* carSwap = nullptr;
  eng::GameObject* civilian = nullptr;
  game::LevelManager* lm = nullptr;
};

TEST_F(HeroRescueTest, PickupAndDropOffCountOnceThoughBothCollidersReportThem) {
  eng::GameObject& pick = rescuePoint("Pick", {20, 1, 0});
  eng::GameObject& drop = rescuePoint("Drop", {-20, 1, 0});
  eng::Ref<eng::GameObject> pickRef = &pick, dropRef = &drop;
  eng::Ref<eng::MinimapMarker> pickMarker = pick.get<eng::MinimapMarker>();

  moveTo({-20, 0, 0});  // the drop-off first: no one is carried yet
  EXPECT_TRUE(dropRef) << "an empty-handed visit leaves the drop-off in place";
  EXPECT_EQ(lm->Objectives, 3);
  moveTo({0, 0, 0});

  moveTo({20, 0, 0});
  EXPECT_FALSE(pickMarker) << "the marker went at once";
  EXPECT_FALSE(pickRef);
  EXPECT_FALSE(carSwap->activeSelf());
  EXPECT_TRUE(civilian->activeSelf());
  EXPECT_TRUE(c().carrying);
  EXPECT_TRUE(rescue->transform().child(1)->gameObject().activeSelf());
  EXPECT_FALSE(rescue->transform().child(0)->gameObject().activeSelf());
  EXPECT_EQ(c().rescueTaken.size(), 1u);

  moveTo({0, 0, 0});
  moveTo({-20, 0, 0});
  EXPECT_FALSE(dropRef);
  EXPECT_FALSE(civilian->activeSelf());
  EXPECT_FALSE(c().carrying);
  EXPECT_EQ(lm->Objectives, 2) << "one delivery, one objective";
}

TEST_F(HeroRescueTest, ASecondReportOfTheSameObjectInOneStepIsIgnored) {
  eng::GameObject& pick = rescuePoint("Pick", {20, 1, 0});
  eng::GameObject& drop = rescuePoint("Drop", {-20, 1, 0});
  auto* pickBox = pick.get<eng::BoxCollider>();
  auto* dropBox = drop.get<eng::BoxCollider>();
  c().RescueAndWaterEnter(*pickBox);
  c().RescueAndWaterEnter(*pickBox);  // the second collider, before the removal takes effect
  c().RescueAndWaterEnter(*dropBox);
  c().RescueAndWaterEnter(*dropBox);
  EXPECT_EQ(lm->Objectives, 2);
  EXPECT_FALSE(civilian->activeSelf());
}

TEST_F(HeroRescueTest, AMissingRescueGroupOrLevelManagerIsLoggedAndSkipped) {
  world.destroyImmediate(rescue->transform().child(1)->gameObject());  // a group with one child
  eng::GameObject& pick = rescuePoint("Pick", {20, 1, 0});
  c().RescueAndWaterEnter(*pick.get<eng::BoxCollider>());
  EXPECT_TRUE(c().carrying) << "the pickup still happens";
  EXPECT_TRUE(civilian->activeSelf());
  EXPECT_TRUE(logged("Rescue pickup: no object tagged \"Rescue\" with a drop-off child (index 1); nothing to show"));

  world.destroyImmediate(*lm);
  eng::GameObject& drop = rescuePoint("Drop", {-20, 1, 0});
  c().RescueAndWaterEnter(*drop.get<eng::BoxCollider>());
  EXPECT_FALSE(c().carrying);
  EXPECT_FALSE(civilian->activeSelf());
  EXPECT_TRUE(logged("Rescue drop-off: no LevelManager in the scene; the delivery counts for nothing"));
}

}  // namespace
