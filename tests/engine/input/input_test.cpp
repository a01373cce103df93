#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <map>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "tests/support/world_fixture.h"

namespace {
using namespace eng;
using InputTest = eng::test::World;

// What the components of each frame saw of the Space key, in every pass that reads input.
struct EdgeProbe : Behaviour {
  struct Seen {
    bool fixedDown = false, updateDown = false, lateDown = false, held = false, up = false;
  };
  std::map<int, Seen> frames;
  Seen& now() { return frames[world().time().frameCount]; }
  Input& in() { return world().input(); }
  void fixedUpdate() override { now().fixedDown |= in().getKeyDown(Key::Space); }
  void update() override {
    now().updateDown = in().getKeyDown(Key::Space);
    now().held = in().getKey(Key::Space);
    now().up = in().getKeyUp(Key::Space);
  }
  void lateUpdate() override { now().lateDown = in().getKeyDown(Key::Space); }
};

TEST_F(InputTest, KeyEdgesHoldForTheWholeFrameAndOnlyThatFrame) {
  auto& probe = makeWith<EdgeProbe>();
  step(2);
  pressKey(Key::Space);
  step(3);  // frames 3..5; frame 3 sees the press
  releaseKey(Key::Space);
  step(2);  // frames 6, 7; frame 6 sees the release
  ASSERT_EQ(probe.frames.size(), 7u);
  for (auto& [frame, f] : probe.frames) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(f.updateDown, frame == 3);
    EXPECT_EQ(f.lateDown, frame == 3);
    EXPECT_EQ(f.held, frame >= 3 && frame <= 5);
    EXPECT_EQ(f.up, frame == 6);
    EXPECT_EQ(f.fixedDown, frame == 3);  // frame 3 runs a fixed step, and it sees the edge too
  }
}

// Counts the presses the fixed step and the frame saw, as the robot's and the jet's logic read them.
struct PressCounter : Behaviour {
  int fixedJumps = 0, fixedReleases = 0, fixedTouchFires = 0, frameJumps = 0;
  void fixedUpdate() override {
    Input& in = world().input();
    fixedJumps += in.getButtonDown("Jump");
    fixedReleases += in.getKeyUp(Key::Space);
    fixedTouchFires += in.getButtonDown("TouchFire");
  }
  void update() override { frameJumps += world().input().getButtonDown("Jump"); }
};

TEST_F(InputTest, EveryPressReachesExactlyOneFixedStep) {
  // At 60 frames a second and 50 fixed steps, every sixth frame runs no fixed step; a press
  // in such a frame must wait for the next one, and no press may be seen twice.
  struct Case {
    int frame, frames;  // pressed at `frame`, released `frames` later (0: inside the frame)
  };
  const Case cases[] = {{150, 2}, {170, 2}, {190, 2}, {200, 2}, {210, 2}, {230, 2}, {250, 2},
                        {280, 2}, {320, 2}, {170, 0}, {200, 0}, {230, 1}, {245, 1}, {260, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE("pressed at frame " + std::to_string(c.frame) + " for " + std::to_string(c.frames));
    eng::World w;
    auto& probe = *w.create("probe").addComponent<PressCounter>();
    Input& in = w.input();
    w.stepFrames(c.frame - 1);
    in.keyDown(Key::Space);
    in.buttonDown("TouchFire");
    if (c.frames == 0) in.keyUp(Key::Space), in.buttonUp("TouchFire");
    w.stepFrames(std::max(c.frames, 1));
    if (c.frames > 0) in.keyUp(Key::Space), in.buttonUp("TouchFire");
    w.stepFrames(5);
    EXPECT_EQ(probe.fixedJumps, 1);
    EXPECT_EQ(probe.fixedReleases, 1);
    EXPECT_EQ(probe.fixedTouchFires, 1);
    EXPECT_EQ(probe.frameJumps, 1);
  }
}

TEST_F(InputTest, APressWhileTimeIsFrozenIsNotKeptForTheGame) {
  auto& probe = makeWith<PressCounter>();
  world.time().timeScale = 0;
  step(3);
  tapKey(Key::Space);  // the click that closes a pause menu or a level's panel
  EXPECT_EQ(probe.frameJumps, 1);
  world.time().timeScale = 1;
  step(10);
  EXPECT_EQ(probe.fixedJumps, 0);
  tapKey(Key::Space);
  step(2);
  EXPECT_EQ(probe.fixedJumps, 1);
}

TEST_F(InputTest, TheLastDeviceUsedIsKnown) {
  Input& in = world.input();
  EXPECT_EQ(in.lastDevice(), InputDevice::None);
  struct Case {
    std::function<void()> event;
    InputDevice device;
  };
  const Case cases[] = {
      {[&] {
         in.pointerDown({5, 5}, 0, true);
       },
       InputDevice::Touch},
      {[&] { in.keyDown(Key::W); }, InputDevice::Keyboard},
      {[&] {
         in.pointerMove({9, 9});
       },
       InputDevice::Mouse},
      {[&] { in.keyDown(Key::JoystickButton4); }, InputDevice::Gamepad},
      {[&] { in.setAxis("Horizontal", 1); }, InputDevice::Gamepad},  // a touch stick's axis is no pad
      {[&] {
         in.scroll({0, 1});
       },
       InputDevice::Mouse},
      {[&] { in.setAxis("Pad LeftX", 0.2f); }, InputDevice::Mouse},  // a resting stick's noise is no pad
      {[&] { in.setAxis("Pad LeftX", -0.9f); }, InputDevice::Gamepad},
      {[&] { in.buttonDown("Jump"); }, InputDevice::Gamepad},  // on-screen buttons say nothing
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    cases[i].event();
    step();
    EXPECT_EQ(in.lastDevice(), cases[i].device);
  }
}

TEST_F(InputTest, KeysDriveButtonsAndATapInsideOneFrameShowsBothEdges) {
  Input& in = world.input();
  in.keyDown(Key::Space);
  in.keyUp(Key::Space);
  in.keyDown(Key::LeftControl);
  step();
  EXPECT_TRUE(in.getKeyDown(Key::Space));
  EXPECT_TRUE(in.getKeyUp(Key::Space));
  EXPECT_FALSE(in.getKey(Key::Space));
  EXPECT_TRUE(in.getButtonDown("Jump"));
  EXPECT_TRUE(in.getButtonUp("Jump"));
  EXPECT_TRUE(in.getButtonDown("Fire"));
  EXPECT_TRUE(in.getButton("Fire"));
  step();
  EXPECT_FALSE(in.getButtonDown("Jump") || in.getButtonUp("Jump") || in.getButtonDown("Fire"));
  EXPECT_TRUE(in.getButton("Fire"));

  // A virtual button pressed by a touch control, with no key behind it.
  in.buttonDown("Jump");
  in.buttonDown("Jump");  // a repeat is no second press
  step();
  EXPECT_TRUE(in.getButtonDown("Jump"));
  in.buttonUp("Jump");
  step();
  EXPECT_TRUE(in.getButtonUp("Jump"));
  EXPECT_FALSE(in.getButton("Jump"));
}

TEST_F(InputTest, KeyAxesAreSmoothedToFullAndBackToRest) {
  Input& in = world.input();
  pressKey(Key::D);
  step();
  EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 3.f / 60.f);
  EXPECT_EQ(in.getAxisRaw("Horizontal"), 1.f);
  step(19);
  EXPECT_EQ(in.getAxis("Horizontal"), 1.f);
  step(5);
  EXPECT_EQ(in.getAxis("Horizontal"), 1.f);

  // Turning round snaps through zero instead of drifting back first.
  releaseKey(Key::D);
  pressKey(Key::LeftArrow);
  step();
  EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), -3.f / 60.f);
  step(19);
  EXPECT_EQ(in.getAxis("Horizontal"), -1.f);

  releaseKey(Key::LeftArrow);
  step();
  EXPECT_EQ(in.getAxisRaw("Horizontal"), 0.f);
  EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), -57.f / 60.f);
  step(19);
  EXPECT_EQ(in.getAxis("Horizontal"), 0.f);

  // Opposite keys cancel; "Vertical" reads W/S and the arrows.
  pressKey(Key::W);
  pressKey(Key::S);
  step(5);
  EXPECT_EQ(in.getAxis("Vertical"), 0.f);
  releaseKey(Key::S);
  step(20);
  EXPECT_EQ(in.getAxis("Vertical"), 1.f);
}

TEST_F(InputTest, AxisSourcesHoldUntilSetAgainAndTheLargerInputWins) {
  Input& in = world.input();
  in.setAxis("Vertical", 0.5f);
  step();
  EXPECT_EQ(in.getAxis("Vertical"), 0.5f);
  EXPECT_EQ(in.getAxisRaw("Vertical"), 0.5f);
  step(10);
  EXPECT_EQ(in.getAxis("Vertical"), 0.5f);

  pressKey(Key::UpArrow);  // the key overtakes the half-tilted stick once it passes 0.5
  step();
  EXPECT_EQ(in.getAxis("Vertical"), 0.5f);
  EXPECT_EQ(in.getAxisRaw("Vertical"), 1.f);
  step(19);
  EXPECT_EQ(in.getAxis("Vertical"), 1.f);
  releaseKey(Key::UpArrow);

  in.setAxis("Vertical", -3.f);
  step(20);
  EXPECT_EQ(in.getAxis("Vertical"), -1.f);  // clamped, and it beats the key's dying value
  in.setAxis("Vertical", 0);
  step(20);
  EXPECT_EQ(in.getAxis("Vertical"), 0.f);

  // Touch look controls feed "Mouse X" on top of real mouse motion.
  in.setAxis("Mouse X", 0.25f);
  step();
  EXPECT_EQ(in.getAxis("Mouse X"), 0.25f);
}

TEST_F(InputTest, ThePointerIsFingerZeroAndMouseButtonZero) {
  Input& in = world.input();
  in.pointerMove({40, 50});  // hovering: no finger, no button
  step();
  EXPECT_EQ(in.mousePosition(), Vec2(40, 50));
  EXPECT_EQ(in.getAxis("Mouse X"), 0.f) << "the first sample places the pointer, it turns no view";
  EXPECT_EQ(in.getAxis("Mouse Y"), 0.f);
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_FALSE(in.getMouseButton(0));

  in.pointerDown({100, 50});
  step();
  EXPECT_EQ(in.mousePosition(), Vec2(100, 50));
  EXPECT_EQ(in.getAxis("Mouse X"), 0.f);  // a tap somewhere new does not turn the camera
  EXPECT_TRUE(in.getMouseButtonDown(0));
  EXPECT_TRUE(in.getButtonDown("Fire"));
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).fingerId, 0);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);

  step();
  EXPECT_FALSE(in.getMouseButtonDown(0));
  EXPECT_TRUE(in.getMouseButton(0));
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);

  in.pointerMove({110, 45});
  in.pointerDown({300, 300}, 1);  // a second finger leaves the mouse alone
  step();
  EXPECT_EQ(in.mouseDelta(), Vec2(10, -5));
  EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 1.f);
  EXPECT_FLOAT_EQ(in.getAxis("Mouse Y"), -0.5f);
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(in.touch(0).deltaPosition, Vec2(10, -5));
  EXPECT_EQ(in.touch(1).fingerId, 1);
  EXPECT_EQ(in.mousePosition(), Vec2(110, 45));

  step();
  EXPECT_EQ(in.mouseDelta(), Vec2(0, 0));
  EXPECT_EQ(in.getAxis("Mouse X"), 0.f);

  in.pointerUp({110, 45});
  step();
  EXPECT_TRUE(in.getMouseButtonUp(0));
  EXPECT_FALSE(in.getMouseButton(0));
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
  step();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).fingerId, 1);
}

TEST_F(InputTest, ScrollLastsOneFrameAndTiltStays) {
  Input& in = world.input();
  EXPECT_EQ(in.acceleration(), Vec3(0, 0, -1));  // lying flat
  in.scroll({0, 1});
  in.scroll({0, 1});
  in.setAcceleration({0.5f, 0, -0.8f});
  step();
  EXPECT_EQ(in.mouseScrollDelta(), Vec2(0, 2));
  EXPECT_FLOAT_EQ(in.getAxis("Mouse ScrollWheel"), 0.2f);
  EXPECT_EQ(in.acceleration(), Vec3(0.5f, 0, -0.8f));
  step();
  EXPECT_EQ(in.mouseScrollDelta(), Vec2(0, 0));
  EXPECT_EQ(in.acceleration(), Vec3(0.5f, 0, -0.8f));
}

TEST_F(InputTest, ReleaseAllLetsGoOfEverythingNextFrame) {
  Input& in = world.input();
  pressKey(Key::W);
  in.buttonDown("Jump");
  in.setAxis("Horizontal", 1);
  in.pointerDown({5, 5});
  step(30);
  in.releaseAll();
  step();
  EXPECT_TRUE(in.getKeyUp(Key::W));
  EXPECT_TRUE(in.getButtonUp("Jump"));
  EXPECT_TRUE(in.getMouseButtonUp(0));
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(in.getAxisRaw("Horizontal"), 0.f);
  EXPECT_FALSE(in.anyKey());
}

TEST(KeyNames, EveryKeyRoundTripsThroughItsName) {
  for (int k = 0; k < int(Key::Count); ++k) {
    auto name = keyName(Key(k));
    EXPECT_EQ(keyFromName(name), Key(k)) << name;
  }
  EXPECT_FALSE(keyFromName("space").has_value());
  EXPECT_FALSE(keyFromName("").has_value());
}

}  // namespace

namespace {

// On a touch screen the first finger may be steering the joystick: with pointer look off its
// motion no longer turns the view, while a drag pad's setAxis value still does.
TEST_F(InputTest, PointerLookOffKeepsFingerMotionOutOfTheLookAxes) {
  Input& in = world.input();
  in.pointerDown({100, 100});
  step();
  in.setPointerLook(false);
  in.pointerMove({140, 120});
  in.setAxis("Mouse X", 0.3f);
  step();
  EXPECT_EQ(in.mouseDelta(), Vec2(40, 20));
  EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 0.3f);
  EXPECT_FLOAT_EQ(in.getAxis("Mouse Y"), 0.f);
  in.setPointerLook(true);
  in.setAxis("Mouse X", 0);
  in.pointerMove({150, 120});
  step();
  EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 1.f);
}

}  // namespace
