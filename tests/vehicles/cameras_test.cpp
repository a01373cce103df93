/*
 * Checks the two camera components by stepping a headless world and comparing transforms with
 * values worked out by hand. The follow tests place a target, let the camera settle or call its
 * fixed step directly, and measure the remaining gap. The shake tests set the remaining shake time
 * and watch the node jitter until that time runs out.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math.h"
#include "tests/support/world_fixture.h"
#include "vehicles/camera_shake.h"
#include "vehicles/camera_smooth_follow.h"

namespace game {
namespace {

using Cameras = eng::test::World;

TEST_F(Cameras, FollowSettlesBehindAndAboveAndLooksAhead) {
  eng::GameObject& target = make("Jet", {5, 2, 7});
  target.transform().setEulerAngles({0, 90, 0});  // facing +x
  auto& follow = makeWith<CameraSmoothFollow>("Camera", {0, 0, 0});
  follow.Target = &target.transform();
  // Read from the expected values: look 10 ahead of the target, stay 20 behind it, and rise 0.3 *
  // 20 = 6 above it.
  follow.Offset = {10, 0.3f, 20};
  stepSeconds(60);
  eng::Vec3 p = follow.transform().position();
  EXPECT_NEAR(p.x, 5 - 20, 0.05f);
  EXPECT_NEAR(p.y, 2 + 6, 0.05f);
  EXPECT_NEAR(p.z, 7, 0.05f);
  eng::Vec3 lookPoint{15, 2, 7};
  eng::Vec3 want = glm::normalize(lookPoint - p);
  EXPECT_GT(glm::dot(follow.transform().forward(), want), 0.9999f);
}

TEST_F(Cameras, FollowFliesToANewTargetFastWhenFarAndSlowerAsItCloses) {
  eng::GameObject& a = make("Jet", {0, 0, 0});
  eng::GameObject& b = make("Wreck", {0, 0, 10});
  auto& follow = makeWith<CameraSmoothFollow>("Camera", {0, 0, -1});
  follow.Offset = {0, 0, 1};
  follow.Target = &b.transform();
  // Each fixed step (0.02 s; called here one by one) closes the share d * 0.02 of the gap d to the point 1 m behind.
  float gap = 10;
  // The first step covers 10 * 10 * 0.02 = 2 m and leaves 8; the second covers 8 * 8 * 0.02 = 1.28
  // m and leaves 6.72.
  for (int i = 0; i < 4; ++i) {
    follow.fixedUpdate();
    float now = 9 - follow.transform().position().z;
    EXPECT_NEAR(gap - now, gap * gap * 0.02f, 0.01f) << "step " << i;
    gap = now;
  }
  // A gap of 50 m or more is closed in one step.
  a.transform().setPosition({0, 0, -200});
  // The gap is now about 205 m, whose share 205 * 0.02 is above 1; landing on -201 shows that the
  // share is capped and the camera does not overshoot.
  follow.Target = &a.transform();
  follow.fixedUpdate();
  EXPECT_NEAR(follow.transform().position().z, -201, 1e-3f);
}

TEST_F(Cameras, FollowWithoutATargetStaysPut) {
  auto& follow = makeWith<CameraSmoothFollow>("Camera", {3, 4, 5});
  follow.Offset = {1, 1, 1};
  stepSeconds(1);
  EXPECT_EQ(follow.transform().position(), eng::Vec3(3, 4, 5));
  EXPECT_EQ(follow.myTransform.get(), &follow.transform());
}

TEST_F(Cameras, ShakeJittersForItsTimeThenRestsWhereItIs) {
  eng::GameObject& rig = make("Rig");
  eng::GameObject& cam = make("Camera", {0, 1, 0}, &rig);
  auto* s = cam.addComponent<CameraShake>();
  EXPECT_EQ(s->camTransform.get(), &cam.transform()) << "its own node when not set";
  EXPECT_EQ(s->originalPos, eng::Vec3(0, 1, 0));
  s->shake = 0.6f;
  int jittered = 0;
  eng::Vec3 prev = cam.transform().localPosition();
  // The limit of 100 ends the loop if the shake never runs down.
  while (s->shake > 0 && jittered < 100) {
    step();
    eng::Vec3 now = cam.transform().localPosition();
    EXPECT_LE(glm::length(now - prev), 0.7f + 1e-4f) << "inside the jitter radius of the frame before";
    prev = now;
    ++jittered;
  }
  EXPECT_NEAR(jittered, 36, 1) << "0.6 s at 60 frames a second";
  // One more frame lets the component settle shake at exactly 0 before the resting place is read.
  step();
  eng::Vec3 rest = cam.transform().localPosition();
  step(3);
  EXPECT_EQ(cam.transform().localPosition(), rest) << "still once the time has run down";
  EXPECT_EQ(s->shake, 0);

  s->shake = -2;
  step();
  EXPECT_EQ(s->shake, 0) << "a negative shake is put back to 0";
  EXPECT_EQ(cam.transform().localPosition(), rest);
}

TEST_F(Cameras, ShakeMovesTheNodeItIsGivenAndRunsDownByItsFactor) {
  eng::GameObject& other = make("Other", {2, 2, 2});
  auto& s = makeWith<CameraShake>("Shaker");
  s.camTransform = &other.transform();
  s.decreaseFactor = 2;
  s.shakeAmount = 0.1f;
  s.shake = 0.6f;
  step(18);  // 0.3 s at twice the rate
  EXPECT_LE(s.shake, 1e-4f);
  EXPECT_NE(other.transform().position(), eng::Vec3(2, 2, 2));
  EXPECT_EQ(s.transform().position(), eng::Vec3(0, 0, 0));
}

}  // namespace
}  // namespace game
