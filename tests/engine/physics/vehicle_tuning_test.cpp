#include <gtest/gtest.h>

#include "engine/physics/vehicle_controller.h"
#include "tests/engine/physics/physics_fixture.h"

namespace eng {
namespace {

// The controller's input names and tuning beyond the plain car: the virtual axes and brake
// button (keyboard and gamepad), reversing on the brake, rear steering and the spring cap.
class VehicleTuning : public test::PhysicsWorld {
 protected:
  VehicleController& car(float mass = 800) {
    ground().transform().setLocalScale({4, 1, 4});
    GameObject& g = make("Excavator", {0, 1.2f, 0});
    auto* body = g.addComponent<BoxCollider>();
    body->setSize({2, 1, 4});
    body->setCenter({0, 0.5f, 0});
    g.addComponent<Rigidbody>()->setMass(mass);
    return *g.addComponent<VehicleController>();
  }
};

TEST_F(VehicleTuning, AGamepadStickDrivesItThroughTheVirtualAxes) {
  VehicleController& v = car();
  step(60);
  world.input().setAxis("Vertical", 1);
  world.input().setAxis("Horizontal", -1);
  step(120);
  EXPECT_GT(v.forwardSpeed(), 1.f);
  EXPECT_LT(v.steeringAngle(), -25.f) << "left stick left steers left";
  world.input().setAxis("Vertical", 0);
  world.input().buttonDown("Jump");  // the pad's A button
  step(120);
  EXPECT_LT(std::abs(v.forwardSpeed()), 0.2f);
}

TEST_F(VehicleTuning, RenamedAxesAreReadAndOthersIgnored) {
  VehicleController& v = car();
  v.throttleAxis = "Drive";
  step(60);
  world.input().setAxis("Vertical", 1);
  step(60);
  EXPECT_LT(std::abs(v.forwardSpeed()), 0.2f);
  world.input().setAxis("Drive", 1);
  step(60);
  EXPECT_GT(v.forwardSpeed(), 0.5f);
}

TEST_F(VehicleTuning, TheBrakeBacksUpOnlyFromAStandstillWhenAsked) {
  VehicleController& v = car();
  step(60);
  v.setBrake(1);
  step(90);
  EXPECT_NEAR(v.forwardSpeed(), 0, 0.1f) << "off by default";
  v.reverseOnBrake = true;
  step(90);
  EXPECT_LT(v.forwardSpeed(), -1.f);
  // Rolling forward, the same button brakes first.
  v.setBrake(0);
  v.setThrottle(1);
  step(120);
  v.setThrottle(0);
  v.setBrake(1);
  float before = v.forwardSpeed();
  step(10);
  EXPECT_GT(before, 2.f);
  EXPECT_LT(v.forwardSpeed(), before);
  EXPECT_GT(v.forwardSpeed(), 0.f);
}

TEST_F(VehicleTuning, RearSteeringTightensTheTurn) {
  auto circle = [&](float rear) {
    VehicleController& v = car();
    v.rearSteer = rear;
    step(60);
    v.setThrottle(0.6f);
    v.setSteer(1);
    float minX = 1e9f, maxX = -1e9f;
    for (int i = 0; i < 500; ++i) {
      step();
      minX = std::min(minX, v.transform().position().x);
      maxX = std::max(maxX, v.transform().position().x);
    }
    world.destroyImmediate(v.gameObject());
    return maxX - minX;
  };
  float plain = circle(0), both = circle(1);
  EXPECT_LT(both, plain * 0.75f);
}

TEST_F(VehicleTuning, LetGoTheWheelsComeBackAtTheReturnRate) {
  // From full lock (30 degrees), the frames until the wheels are straight again.
  auto framesToCentre = [&](float returnSpeed) {
    VehicleController& v = car();
    v.steerSpeed = 120;
    v.steerReturnSpeed = returnSpeed;
    step(60);
    v.setSteer(1);
    step(30);
    EXPECT_NEAR(v.steeringAngle(), 30, 0.01f);
    v.setSteer(0);
    int frames = 0;
    while (std::abs(v.steeringAngle()) > 0.01f && frames < 200) {
      step();
      ++frames;
    }
    world.destroyImmediate(v.gameObject());
    return frames;
  };
  const int plain = framesToCentre(0), quick = framesToCentre(600);
  EXPECT_GE(plain, 12) << "0 returns at steerSpeed: 30 degrees at 120 per second, 0.25 s";
  EXPECT_LE(quick, 4) << "600 per second: 30 degrees in 0.05 s";
}

TEST_F(VehicleTuning, AHeavyBodyNeedsAndGetsAStrongerSpring) {
  VehicleController& v = car(6000);
  v.maxSuspensionForce = 80000;
  step(90);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(v.wheelGrounded(i));
  // Without the stronger cap the springs give in and the body sits on the ground.
  EXPECT_GT(v.transform().position().y, 0.3f);
}

}  // namespace
}  // namespace eng
