#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/services/application.h"
#include "state/keep_player_in_view.h"
#include "tests/support/world_fixture.h"

namespace game {
namespace {

using KeepInView = eng::test::World;

// The camera's fade follows the form in play through a swap: a wall between the camera and
// the excavator fades while the excavator drives, and not once the robot beside it is played.
TEST_F(KeepInView, TheFadeFollowsThePlayersActiveFormThroughASwap) {
  eng::Application::setHeadless(false);
  eng::GameObject& cam = make("CarCamera", {0, 5, -10});
  cam.addComponent<eng::Camera>();
  auto* fade = cam.addComponent<eng::OccluderFade>();
  cam.addComponent<KeepPlayerInView>();
  eng::GameObject& car = make("Tank");
  car.tag = "Player";
  eng::GameObject& robot = make("Player", {20, 0, 0});
  robot.tag = "Player";
  robot.setActive(false);
  eng::GameObject& wall = make("Wall", {0, 2, -5});
  wall.transform().setLocalScale({6, 4, 0.5f});
  auto* mesh = wall.addComponent<eng::MeshRenderer>();
  stepSeconds(0.5f);
  EXPECT_EQ(fade->target.get(), &car.transform());
  EXPECT_GT(fade->seeThrough(*mesh), 0);
  car.setActive(false);
  robot.setActive(true);
  stepSeconds(0.5f);
  EXPECT_EQ(fade->target.get(), &robot.transform());
  EXPECT_EQ(fade->seeThrough(*mesh), 0) << "the wall does not stand between the camera and the robot";
}

}  // namespace
}  // namespace game
