/*
 * Puts the real excavator prefab on a flat yard and drives it through the physics by throttle,
 * brake and steering, judging what it does by its position, forward speed and tilt. The fixture
 * lets the machine settle before a test starts, so the readings begin from rest. Limits are
 * ranges, which leave room for small tuning changes but catch a machine that is too fast, tips
 * over or fails to move.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/scene/asset_database.h"
#include "tests/support/world_fixture.h"

namespace game {
namespace {

// The shipped excavator prefab on a flat yard with one of the works ramps: how it feels to
// drive is part of the game, so its tuning is held here.
class Handling : public eng::test::World {
 protected:
  Handling() {
    eng::AssetDatabase::setRoot(ROBODIG_SOURCE_ASSETS);
    // The box is 1 m thick and centred at -0.5, so its top face lies at y = 0, the height the
    // tests expect the tracks to rest at.
    eng::GameObject& yard = make("Yard", {0, -0.5f, 0});
    yard.addComponent<eng::BoxCollider>()->setSize({200, 1, 200});
    auto tmpl = eng::AssetDatabase::prefab("prefabs/vehicles/excavator.json");
    EXPECT_TRUE(tmpl) << tmpl.error();
    tank = world.instantiate(*tmpl.value(), {0, 0, 0}, eng::Quat(1, 0, 0, 0));
    car = tank->get<eng::VehicleController>();
    body = tank->get<eng::Rigidbody>();
    step(60);  // settle on the springs
  }
  float speed() const { return car->forwardSpeed(); }
  // Angle between the machine's up and the world's up, so pitch and roll both count; standing
  // square on an 11 degree ramp it reads about 11.
  float tilt() const { return eng::angle(tank->transform().up(), {0, 1, 0}); }

  eng::GameObject* tank = nullptr;
  eng::VehicleController* car = nullptr;
  eng::Rigidbody* body = nullptr;
};

TEST_F(Handling, StandsOnItsTracksAndPullsAwayInAboutASecond) {
  ASSERT_TRUE(car && body);
  EXPECT_NEAR(tank->transform().position().y, 0, 0.1f) << "the tracks rest on the ground";
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(car->wheelGrounded(i)) << i;
  car->setThrottle(1);
  stepSeconds(1);
  EXPECT_GT(speed(), 2.f);
  stepSeconds(4);
  EXPECT_LT(speed(), 7.f) << "a heavy machine, not a car";
  car->setThrottle(0);
  car->setBrake(1);
  // The brake held at a standstill drives the machine backwards, so the speed after a second may
  // be well below zero. The smallest absolute speed on the way shows that it did stop.
  float slowest = 1e9f;
  for (int i = 0; i < 60; ++i) {
    step();
    slowest = std::min(slowest, std::abs(speed()));
  }
  EXPECT_LT(slowest, 0.3f) << "stops within a second";
}

TEST_F(Handling, TurnsInATightCircleWithoutTipping) {
  car->setThrottle(1);
  car->setSteer(1);
  float minX = 1e9f, maxX = -1e9f, maxTilt = 0;
  for (int i = 0; i < 600; ++i) {
    step();
    eng::Vec3 p = tank->transform().position();
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    maxTilt = std::max(maxTilt, tilt());
  }
  EXPECT_LT(maxX - minX, 9.f) << "the circle is a few machine lengths across";
  // Without a lower bound, a machine that never moved would pass the check above.
  EXPECT_GT(maxX - minX, 1.f);
  EXPECT_LT(maxTilt, 12.f) << "it leans a little and stays on its tracks";
}

TEST_F(Handling, ClimbsAWorksRampAndBacksUpWithTheBrakeHeld) {
  // An 11 degree ramp, as in the level works, up to a long deck 1.9 m high.
  eng::GameObject& ramp = make("Ramp", {0, 0.8f, 12});
  // The negative angle lifts the far (+z) end. Its top edge comes to about 0.8 + 4.5 sin 11 + 0.25
  // cos 11 = 1.9 m, level with the deck, which begins at z = 28 - 11.5 = 16.5, just past the ramp.
  ramp.transform().setEulerAngles({-11, 0, 0});
  ramp.addComponent<eng::BoxCollider>()->setSize({5, 0.5f, 9});
  make("Deck", {0, 0.95f, 28}).addComponent<eng::BoxCollider>()->setSize({5, 1.9f, 23});
  car->setThrottle(1);
  float steepest = 0;
  for (int i = 0; i < 360; ++i) {
    step();
    steepest = std::max(steepest, tilt());
  }
  EXPECT_GT(tank->transform().position().y, 1.8f) << "up on the deck";
  EXPECT_LT(steepest, 16.f) << "no wheelie, no tumble on the way up";
  car->setThrottle(0);
  car->setBrake(1);
  // Long enough to brake to a stop first and then gather speed in reverse.
  stepSeconds(4);
  EXPECT_LT(speed(), -0.5f) << "holding Stop at a standstill backs it up";
}

TEST_F(Handling, LandsOnItsTracksWhenDroppedFromFiveMetres) {
  // The robot-to-excavator swap shows the excavator 5 m above the robot's place.
  tank->transform().setPosition({0, 5, 0});
  // Moving the transform is not a fall in itself; zero velocity makes the drop start from rest.
  body->setVelocity({0, 0, 0});
  float steepest = 0;
  for (int i = 0; i < 180; ++i) {
    step();
    steepest = std::max(steepest, tilt());
  }
  const float y = tank->transform().position().y;
  EXPECT_NEAR(y, 0, 0.1f);
  EXPECT_LT(steepest, 5.f);
  // Half a second later the height must match the one kept above; a machine still bouncing could
  // pass the first height check by chance.
  step(30);
  EXPECT_NEAR(tank->transform().position().y, y, 0.01f) << "settled, not bouncing";
}

}  // namespace
}  // namespace game
