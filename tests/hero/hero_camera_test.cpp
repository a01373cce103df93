// The robot's camera rig: views and their keys, zoom bounds, the wall test, pitch limits,
// the idle orbit and the inverted vertical look.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "tests/hero/hero_rig.h"
#include "tests/support/world_fixture.h"

namespace {

using eng::Key;
using game::HeroCamera;
using State = game::HeroCamera::CameraState;

// Runs a HeroRig frame by frame on simulated keys and axes, then reads back the camera's state,
// distance and angles. Most tests hold a slow strafe first, because a robot standing still drops
// into the idle orbit, which would replace the view under test. An axis keeps its value until it
// is set again, so tests that push the mouse zero it before they go on. Limits and settled
// positions are checked after many steps, immediate reactions after one or two.
class HeroCameraTest : public eng::test::World {
 protected:
  HeroCameraTest() {
    rig = std::make_unique<game::test::HeroRig>(world, true);
    step(2);
  }
  HeroCamera& cam() { return *rig->cam; }
  eng::Transform& camNode() { return rig->camObj->transform(); }
  /// Keeps the robot "moving" for the idle orbit (a slow strafe).
  void holdMovement(bool on) { world.input().setAxis("Horizontal", on ? 0.5f : 0.f); }
  std::unique_ptr<game::test::HeroRig> rig;
};

TEST_F(HeroCameraTest, ClampAngleWrapsOnceThenClamps) {
  struct Case {
    float in, lo, hi, out;
  };
  // -400 gains one turn and becomes -40, 400 loses one and becomes 40. 90 is less than a full
  // turn, so it is not wrapped and stops at the upper limit of 60.
  const Case cases[] = {{30, -50, 60, 30},  {-400, -50, 60, -40}, {400, -50, 60, 40},
                        {370, -50, 60, 10}, {90, -50, 60, 60},    {-90, -50, 60, -50}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(HeroCamera::ClampAngle(c.in, c.lo, c.hi), c.out) << c.in;
}

TEST_F(HeroCameraTest, ViewKeysPickTheViewAndItsFieldOfView) {
  holdMovement(true);
  struct Case {
    Key key;
    State state;
    float fov;
  };
  for (const Case& c : {Case{Key::Alpha1, State::FirstPerson, 80}, Case{Key::Alpha2, State::Orbit, 70},
                        Case{Key::Alpha3, State::ThirdPerson, 70}}) {
    tapKey(c.key);
    EXPECT_EQ(cam().camState, c.state);
    EXPECT_FLOAT_EQ(rig->camera->fieldOfView, c.fov);
  }
  EXPECT_TRUE(rig->head->transform().position() == cam().headBone->position()) << "the node named head is found";
}

TEST_F(HeroCameraTest, TheWheelZoomsInProportionWithinTwoToTen) {
  holdMovement(true);
  // At 1/60 s per frame this notch takes about 1.67 off the distance of 5, leaving about 3.33.
  world.input().scroll({0, 1});
  step();
  // One notch reads 0.1 on the axis: 5 - 0.1 * dt * 200 * 5.
  EXPECT_NEAR(cam().wantedDistance(), 5 - 0.1f * (1.f / 60) * 200 * 5, 1e-3f);
  // Far more scrolling than the range needs, so the result shows the bound itself and not where
  // the wheel happened to stop.
  for (int i = 0; i < 200; ++i) {
    world.input().scroll({0, 5});
    step();
  }
  EXPECT_FLOAT_EQ(cam().wantedDistance(), 2);
  for (int i = 0; i < 200; ++i) {
    world.input().scroll({0, -5});
    step();
  }
  EXPECT_FLOAT_EQ(cam().wantedDistance(), 10);
}

TEST_F(HeroCameraTest, AWallPullsTheCameraInAtOnceAndItEasesBackOut) {
  holdMovement(true);
  step(120);
  EXPECT_NEAR(cam().currentDistance(), 5, 0.05f);
  // A wall 2 m behind the robot's look point.
  eng::GameObject& wall = make("Wall", {0, 2, -2});
  // The wall is 0.2 thick, so its near face lies at z = -1.9, well inside the settled distance of
  // 5.
  wall.transform().setLocalScale({10, 10, 0.2f});
  wall.addComponent<eng::BoxCollider>();
  step();
  EXPECT_LT(cam().currentDistance(), 2.2f) << "in front of the wall in the same frame";
  EXPECT_GT(cam().currentDistance(), 1.5f);
  world.destroy(wall);
  // Two frames are too few for an eased return: a distance already near 5 here would mean a jump.
  step(2);
  const float after = cam().currentDistance();
  EXPECT_LT(after, 3.f) << "eases out rather than jumping back";
  step(120);
  EXPECT_NEAR(cam().currentDistance(), 5, 0.05f);
}

TEST_F(HeroCameraTest, PitchStaysWithinEachViewsLimits) {
  cam().useIdleOrbit = false;  // each view key's view stays, the orbit included
  struct Case {
    Key key;
    float lo, hi;
  };
  for (const Case& c :
       {Case{Key::Alpha3, -50, 60}, Case{Key::Alpha2, -50, 60}, Case{Key::Alpha1, -50 / 1.5f, 60 / 1.1f}}) {
    tapKey(c.key);
    const State view = cam().camState;
    for (float dir : {1.f, -1.f}) {
      world.input().setAxis("Mouse Y", dir);
      step(60);
      const float pitch = eng::signedAngle(camNode().eulerAngles().x);
      EXPECT_GE(pitch, c.lo - 0.01f);
      EXPECT_LE(pitch, c.hi + 0.01f);
      EXPECT_NEAR(pitch, dir > 0 ? c.lo : c.hi, 0.5f) << "pushed all the way";
      EXPECT_EQ(cam().camState, view);
    }
    world.input().setAxis("Mouse Y", 0);
  }
}

TEST_F(HeroCameraTest, LeftShiftFreezesThePitchExceptInFirstPerson) {
  cam().useIdleOrbit = false;
  pressKey(Key::LeftShift);
  for (auto [view, state] : {std::pair{Key::Alpha3, State::ThirdPerson}, std::pair{Key::Alpha2, State::Orbit},
                             std::pair{Key::Alpha1, State::FirstPerson}}) {
    tapKey(view);
    ASSERT_EQ(cam().camState, state);
    const float before = cam().pitch();
    world.input().setAxis("Mouse Y", 0.2f);
    step(3);
    world.input().setAxis("Mouse Y", 0);
    step();
    if (view == Key::Alpha1)
      EXPECT_NE(cam().pitch(), before);
    else
      EXPECT_FLOAT_EQ(cam().pitch(), before);
  }
  releaseKey(Key::LeftShift);
}

TEST_F(HeroCameraTest, InvertedVerticalLookRaisesThePitch) {
  holdMovement(true);
  for (bool invert : {false, true}) {
    cam().invertMouseY = invert;
    tapKey(Key::Alpha3);
    // Read again on each pass, since the previous pass has already moved the pitch.
    const float before = cam().pitch();
    world.input().setAxis("Mouse Y", 0.1f);
    step(3);
    world.input().setAxis("Mouse Y", 0);
    step();
    if (invert)
      EXPECT_GT(cam().pitch(), before);
    else
      EXPECT_LT(cam().pitch(), before);
  }
}

TEST_F(HeroCameraTest, StandingStillOrbitsAndMovingAgainHandsBackTheChase) {
  // No movement is held here, so the idle orbit takes over by itself.
  step();
  EXPECT_EQ(cam().camState, State::Orbit);
  EXPECT_FALSE(rig->ctrl->canRotate);
  // Orbit the camera round to the right, then move: the robot swings toward its heading.
  world.input().setAxis("Mouse X", 0.5f);
  step(20);
  world.input().setAxis("Mouse X", 0);
  step();
  const float camYaw = eng::signedAngle(camNode().eulerAngles().y);
  // Without a clear turn the later comparison would prove little: at 20 degrees the robot must
  // pass 6.
  ASSERT_GT(camYaw, 20.f);
  holdMovement(true);
  step(2);
  EXPECT_EQ(cam().camState, State::ThirdPerson);
  EXPECT_TRUE(rig->ctrl->canRotate);
  EXPECT_GT(rig->yaw(), camYaw * 0.3f) << "the robot turned toward the camera's heading";
  holdMovement(false);
  step(30);
  EXPECT_EQ(cam().camState, State::Orbit);
}

TEST_F(HeroCameraTest, TheChaseViewSwingsBehindTheRobot) {
  holdMovement(true);
  rig->robot->transform().setEulerAngles({0, 90, 0});
  tapKey(Key::Alpha3);
  // Three seconds at 1/60 s per frame, enough for the swing to settle within 2 degrees.
  step(180);
  EXPECT_NEAR(eng::signedAngle(camNode().eulerAngles().y), 90.f, 2.f);
  // Points from the camera to the robot. At yaw 90 the robot faces +x, so a camera behind it gives
  // a positive x.
  const eng::Vec3 behind = rig->robot->transform().position() - camNode().position();
  EXPECT_GT(behind.x, 3.f) << "the camera sits behind the robot's heading";
}

// The camera sits curDist behind the look point along its own view direction, lifted
// heroHeight / 1.2 above the robot; the chase view adds the designer's offset.
TEST_F(HeroCameraTest, TheCameraSitsItsDistanceBehindAtTheLiftedHeight) {
  struct Case {
    Key view;
    float heroHeight;
    eng::Vec3 offset;
  };
  const Case cases[] = {
      {Key::Alpha2, 2, {0, 0, 0}}, {Key::Alpha2, 3.4f, {0, 0, 0}}, {Key::Alpha3, 3.4f, {0, 0.5f, 0.25f}}};
  cam().useIdleOrbit = false;
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "height " << k.heroHeight << (k.view == Key::Alpha3 ? " chase" : " orbit"));
    cam().heroHeight = k.heroHeight;
    cam().camerOffset = k.offset;
    tapKey(k.view);
    step(120);
    const eng::Vec3 lift(0, k.heroHeight / 1.2f, 0);
    const eng::Vec3 expected = rig->robot->transform().position() + lift -
                               camNode().forward() * cam().currentDistance() +
                               (k.view == Key::Alpha3 ? k.offset : eng::Vec3(0));
    const eng::Vec3 at = camNode().position();
    EXPECT_NEAR(at.x, expected.x, 1e-3f);
    EXPECT_NEAR(at.y, expected.y, 1e-3f);
    EXPECT_NEAR(at.z, expected.z, 1e-3f);
    EXPECT_NEAR(cam().currentDistance(), 5, 0.01f);
  }
}

// A wall behind the robot: the camera stops offsetFromWall short of where the line from
// the look point (heroHeight above the robot) to the wanted place meets the wall.
TEST_F(HeroCameraTest, BeforeAWallTheCameraKeepsItsGap) {
  cam().useIdleOrbit = false;
  tapKey(Key::Alpha2);  // the orbit view tests the line to the wanted place itself
  step(120);
  eng::GameObject& wall = make("Wall", {0, 2, -2.1f});
  wall.transform().setLocalScale({10, 10, 0.2f});  // front face at z = -2
  wall.addComponent<eng::BoxCollider>();
  for (float gap : {0.1f, 0.6f}) {
    SCOPED_TRACE(gap);
    cam().offsetFromWall = gap;
    step();
    const eng::Vec3 look = rig->robot->transform().position() + eng::Vec3(0, cam().heroHeight, 0);
    const eng::Vec3 wanted = rig->robot->transform().position() + eng::Vec3(0, cam().heroHeight / 1.2f, 0) -
                             camNode().forward() * cam().wantedDistance();
    const eng::Vec3 hit = look + (wanted - look) * ((look.z + 2) / (look.z - wanted.z));
    EXPECT_NEAR(cam().currentDistance(), glm::length(hit - look) - gap, 1e-3f);
  }
}

// The chase view tests the line to a point 1 m lower and 1 m further along +z than where it
// wants to be (a block there pulls it in); the orbit view tests the line to that place itself.
TEST_F(HeroCameraTest, TheChaseViewsWallTestEndsBelowAndAheadOfItsPlace) {
  cam().useIdleOrbit = false;
  for (auto [view, pulled] : {std::pair{Key::Alpha3, true}, std::pair{Key::Alpha2, false}}) {
    SCOPED_TRACE(view == Key::Alpha3 ? "chase" : "orbit");
    tapKey(view);
    step(120);
    ASSERT_NEAR(cam().currentDistance(), 5, 0.01f);
    const eng::Vec3 wanted = rig->robot->transform().position() + eng::Vec3(0, cam().heroHeight / 1.2f, 0) -
                             camNode().forward() * cam().wantedDistance();
    eng::GameObject& block = make("Block", wanted + eng::Vec3(0, -1, 1));
    block.transform().setLocalScale({0.4f, 0.4f, 0.4f});
    block.addComponent<eng::BoxCollider>();
    step();
    if (pulled)
      EXPECT_LT(cam().currentDistance(), 4.8f);
    else
      EXPECT_NEAR(cam().currentDistance(), 5, 0.01f);
    world.destroyImmediate(block);
  }
}

// The chase view swings toward the robot's heading by deltaTime x rotationDampening of the
// angle left each frame; the orbit view turns by the look input.
TEST_F(HeroCameraTest, TheChaseSwingsAndTheOrbitTurnsAtTheirRates) {
  cam().useIdleOrbit = false;
  tapKey(Key::Alpha3);
  step(60);
  for (float damp : {3.f, 6.f}) {
    SCOPED_TRACE(damp);
    cam().rotationDampening = damp;
    rig->robot->transform().setEulerAngles({0, 0, 0});
    step(240);
    ASSERT_NEAR(eng::signedAngle(camNode().eulerAngles().y), 0, 0.05f);
    rig->robot->transform().setEulerAngles({0, 90, 0});
    step();
    const float dt = world.time().deltaTime;
    EXPECT_NEAR(eng::signedAngle(camNode().eulerAngles().y), 90 * dt * damp, 0.05f);
  }
  tapKey(Key::Alpha2);
  const float before = cam().yaw();
  world.input().setAxis("Mouse X", 0.5f);
  step(10);
  world.input().setAxis("Mouse X", 0);
  EXPECT_NEAR(cam().yaw() - before, 10 * 0.5f * cam().xSpeed * 0.02f, 0.01f);
  EXPECT_EQ(cam().camState, State::Orbit);
}

}  // namespace
