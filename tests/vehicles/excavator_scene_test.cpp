/*
 * Loads the shipped gameplay scene at level 2 and presses its on-screen controls by their canvas
 * paths, then reads the result from the shared GameManager flags, the sliders or the vehicle
 * controller. A press or release is followed by a frame before its effect is checked. The fixture
 * closes the instruction panel first, and the last test checks where the chase camera ends up
 * relative to the machine.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui.h"
#include "state/game_manager.h"
#include "tests/support/world_fixture.h"
#include "vehicles/camera_smooth_follow.h"
#include "vehicles/excavator_controls.h"

namespace game {
namespace {

// The shipped gameplay scene on an excavator level, worked through its own on-screen controls.
class ExcavatorScene : public eng::test::World {
 protected:
  ExcavatorScene() {
    eng::AssetDatabase::setRoot(ROBODIG_SOURCE_ASSETS);
    // The level is chosen before the load, so whatever reads it while the scene starts finds level
    // 2.
    GameManager::Instance().CurrentLevel = 2;
    eng::Status s = eng::SceneManager::of(world).loadNow(3);
    EXPECT_TRUE(s) << s.error();
    step();
    ui().click("Canvas/InstructionPanel/CloseButton");
    step();
  }
  eng::Ui& ui() { return eng::Ui::of(world); }
  // Looked up by name at each call and null if the scene has no such object, hence the assertion
  // at the start of each test.
  eng::GameObject* tank() { return world.find("Tank"); }
};

TEST_F(ExcavatorScene, EachLeverRaisesItsJointsFlagAndSpringsBackOnRelease) {
  ASSERT_TRUE(tank());
  auto* controls = tank()->get<ExcavatorControls>();
  ASSERT_TRUE(controls);
  struct Case {
    const char* lever;
    // A pointer to member lets one loop check a different GameManager flag per lever. The names
    // are not uniform: the "Hand" lever goes with Exc_Hands.
    bool GameManager::*flag;
    eng::Slider* slider;
  } cases[] = {{"Body", &GameManager::Exc_Body, controls->Body.get()},
               {"Elbow", &GameManager::Exc_Elbow, controls->Elbow.get()},
               {"Arm", &GameManager::Exc_Arm, controls->Arm.get()},
               {"Hand", &GameManager::Exc_Hands, controls->Hand.get()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lever);
    const std::string path = std::string("Canvas/ExcavatorPanel/") + c.lever;
    ASSERT_TRUE(c.slider) << "the excavator holds the lever it is worked by";
    // The slider the excavator refers to must be the very one on screen; a reference to another
    // slider would leave the visible lever without effect.
    EXPECT_EQ(&c.slider->gameObject(), ui().find(path));
    EXPECT_FLOAT_EQ(c.slider->value(), 0.5f);
    ASSERT_TRUE(ui().pointerDown(path));
    step();
    EXPECT_TRUE(GameManager::Instance().*c.flag);
    ASSERT_TRUE(ui().pointerUp(path));
    step();
    EXPECT_FALSE(GameManager::Instance().*c.flag);
    // 0.5 is the middle of the travel, where the lever rests; it has to return there as well as
    // drop its flag.
    EXPECT_FLOAT_EQ(c.slider->value(), 0.5f);
  }
}

TEST_F(ExcavatorScene, TheDrivingPadsHoldThrottleBrakeAndSteeringWhilePressed) {
  ASSERT_TRUE(tank());
  auto* car = tank()->get<eng::VehicleController>();
  ASSERT_TRUE(car);
  struct Case {
    const char* pad;
    float throttle, brake, steer;
  } cases[] = {{"Gas", 1, 0, 0}, {"Brake", 0, 1, 0}, {"Left", 0, 0, -1}, {"Right", 0, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pad);
    const std::string path = std::string("Canvas/CarButtons/") + c.pad;
    ASSERT_TRUE(ui().pointerDown(path));
    step();
    // All three inputs are compared for each pad, so a pad that also disturbs another input fails.
    // "Left", for example, must give steer -1 with throttle and brake still 0.
    EXPECT_EQ(car->throttle(), c.throttle);
    EXPECT_EQ(car->brake(), c.brake);
    EXPECT_EQ(car->steer(), c.steer);
    ASSERT_TRUE(ui().pointerUp(path));
    step();
    EXPECT_EQ(car->throttle(), 0);
    EXPECT_EQ(car->brake(), 0);
    EXPECT_EQ(car->steer(), 0);
  }
}

TEST_F(ExcavatorScene, TheCarCameraFollowsTheExcavatorFromBehindAndAbove) {
  eng::GameObject* cam = world.find("CarCamera");
  ASSERT_TRUE(cam && tank());
  auto* follow = cam->get<CameraSmoothFollow>();
  ASSERT_TRUE(follow && follow->Target);
  EXPECT_EQ(follow->Target->parent(), &tank()->transform()) << "a point on the excavator";
  // The camera eases towards its place, so it gets time to arrive before its position is measured.
  stepSeconds(3);
  // In the excavator's own space negative z is behind it, whichever way it faces in the yard.
  eng::Vec3 rel = tank()->transform().inverseTransformPoint(cam->transform().position());
  EXPECT_LT(rel.z, -8.f) << "behind";
  EXPECT_GT(rel.y, 5.f) << "above";
  EXPECT_NEAR(rel.x, 0, 0.5f);
}

}  // namespace
}  // namespace game
