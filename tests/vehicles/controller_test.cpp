// The robot/excavator swap: both directions step by step in game time, tags and the minimap,
// button visibility while a sequence runs, placement of the forms, pausing; the one-shot
// ConversionHandler and the TransformerAnimation display loop.
#include "vehicles/controller.h"

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/reflect_json.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/canvas_group.h"
#include "hero/hero_ctrl.h"
#include "tests/support/world_fixture.h"
#include "vehicles/conversion_handler.h"
#include "vehicles/transformer_animation.h"

namespace {

// Wires a Controller to plain objects standing for both forms, the two transformation models, the
// cameras, controls and buttons. IsRebot is left at its default here, and with it false a press of
// SwapModel leads to the robot; robotInUse() sets up the opposite direction.
class SwapTest : public eng::test::World {
 protected:
  SwapTest() {
    // Returns a pointer to a new root object at the origin, so each member can be assigned in one
    // line along with its starting visibility.
    auto obj = [&](const char* name, bool active = true) {
      eng::GameObject& g = make(name);
      g.setActive(active);
      return &g;
    };
    robot = obj("Player");
    robot->tag = "Player";
    // This has to be the robot's first child, because the excavator's position is taken from that
    // child. Its zero offset makes the expected position simply the robot's own plus 5 in height.
    robotStart = &make("SwapPoint", {0, 0, 0}, robot);
    body = robot->addComponent<eng::Rigidbody>();
    hero = robot->addComponent<game::HeroCtrl>();
    car = obj("Tank", false);
    transformer = obj("Transformer");
    // The robot comes back at this child's world pose, so moving the transformer also moves the
    // place of return.
    robotReturn = &make("RobotReturn", {0, 0, 0}, transformer);
    toCar = obj("RoboTransformation", false);
    toRobot = obj("NewTransformation", false);
    playerCam = obj("Main Camera");
    carCam = obj("CarCamera", false);
    panelObj = obj("PlayerControll");
    panel = panelObj->addComponent<eng::CanvasGroup>();
    carButtons = obj("CarButtons", false);
    btnRobot = obj("SwapButton", false);
    btnCar = obj("SwapButtonCar", false);
    eng::GameObject* mapObj = obj("Map");
    map = mapObj->addComponent<eng::Minimap>();
    map->target = robot;
    c = &makeWith<game::Controller>("SwapController");
    c->swapbuttonrebot = btnRobot;
    c->swapbtncar = btnCar;
    c->transfomerModel = transformer;
    c->CarModel = car;
    c->OrgRobot = robot;
    c->newTransformation = toRobot;
    c->roboTransformation = toCar;
    c->PlayerCamera = playerCam;
    c->CarCamera = carCam;
    c->PlayerControll = panelObj;
    c->CarControll = carButtons;
    c->map = map;
  }
  /// Robot in use, the excavator elsewhere (as after an earlier swap).
  void robotInUse() {
    // IsRebot = true is what sends the next press towards the excavator. The button is shown as
    // well, so that a test can see the press hide it.
    c->IsRebot = true;
    btnCar->setActive(true);
  }
  // activeSelf() reads each button's own flag; both are root objects, so no parent could hide
  // them.
  bool anySwapButtonShown() const { return btnRobot->activeSelf() || btnCar->activeSelf(); }

  // None of these has an initialiser; the constructor assigns them all before a test body runs.
  eng::GameObject *robot, *robotStart, *car, *transformer, *robotReturn, *toCar, *toRobot, *playerCam, *carCam,
      *panelObj, *carButtons, *btnRobot, *btnCar;
  eng::Rigidbody* body;
  game::HeroCtrl* hero;
  eng::CanvasGroup* panel;
  eng::Minimap* map;
  game::Controller* c;
};

// Follows one press through its three stages: what changes at once, what changes at 1 s and what
// waits until 1.5 s.
TEST_F(SwapTest, RobotToExcavatorStepByStep) {
  robotInUse();
  robot->transform().setPosition({3, 0, 7});
  robot->transform().setEulerAngles({0, 30, 0});
  c->SwapModel();
  EXPECT_TRUE(logged("Swap Button press "));
  EXPECT_FALSE(c->IsRebot) << "flipped at the press";
  EXPECT_FALSE(btnCar->activeSelf());
  EXPECT_FLOAT_EQ(panel->alpha, 0);
  EXPECT_FALSE(panel->interactable);
  EXPECT_FALSE(panel->blocksRaycasts);
  EXPECT_TRUE(toCar->activeSelf());
  // The excavator is placed at once, 5 above the robot's first child, with its rotation.
  EXPECT_TRUE(eng::approximately(car->transform().position(), eng::Vec3(3, 5, 7)));
  EXPECT_NEAR(car->transform().eulerAngles().y, 30, 1e-3f);
  EXPECT_FALSE(car->activeSelf()) << "shown only by the sequence";

  // The steps bracket the change: 0.95 s is still before it, and 0.95 + 0.1 = 1.05 s is just past
  // it.
  stepSeconds(0.95f);
  EXPECT_TRUE(robot->activeSelf());
  stepSeconds(0.1f);  // 1 s: the forms change
  EXPECT_FALSE(robot->activeSelf());
  EXPECT_FALSE(toCar->activeSelf());
  EXPECT_TRUE(car->activeSelf());
  EXPECT_TRUE(carCam->activeSelf());
  EXPECT_TRUE(carButtons->activeSelf());
  EXPECT_FALSE(transformer->activeSelf());
  EXPECT_FALSE(playerCam->activeSelf());
  EXPECT_FALSE(anySwapButtonShown());
  EXPECT_EQ(robot->tag, "Player") << "the old form keeps the tag during the sequence";
  EXPECT_EQ(map->target.get(), robot);

  // The total is now 1.55 s. The button, minimap target and tags follow half a second after the
  // forms, once the sequence is over.
  stepSeconds(0.5f);  // 1.5 s
  EXPECT_TRUE(btnRobot->activeSelf());
  EXPECT_EQ(map->target.get(), car);
  EXPECT_EQ(robot->tag, "Untagged");
  EXPECT_EQ(car->tag, "Player");
}

// The excavator's side is set up by hand, with no earlier swap. IsRebot keeps its default of
// false, which the press flips to true.
TEST_F(SwapTest, ExcavatorToRobotStepByStepPlacesTheRobotUpright) {
  car->setActive(true);
  carCam->setActive(true);
  carButtons->setActive(true);
  btnRobot->setActive(true);
  robot->setActive(false);
  playerCam->setActive(false);
  panel->alpha = 0;
  body->setIsKinematic(true);
  // Both values differ from the false and -1 expected later, so the checks prove that the swap
  // resets the hero.
  hero->isstart = true;
  hero->count = 5;
  car->transform().setPosition({10, 0, -4});
  car->transform().setEulerAngles({0, 120, 0});
  robotReturn->transform().setLocalPosition({0, 1, 2});
  // Pitch and roll are both non-zero, to show that only the pitch is dropped when the robot is
  // placed.
  robotReturn->transform().setLocalEulerAngles({25, 0, 10});  // a pitched child

  c->SwapModel();
  EXPECT_TRUE(c->IsRebot);
  EXPECT_FALSE(btnRobot->activeSelf());
  EXPECT_TRUE(toRobot->activeSelf());
  EXPECT_FALSE(carButtons->activeSelf());
  EXPECT_TRUE(eng::approximately(transformer->transform().position(), eng::Vec3(10, 0, -4)));
  // Read after the press, when the transformer already stands at the excavator's position. Read
  // any earlier, the pose would still belong to the transformer's old place.
  const eng::Vec3 back = robotReturn->transform().position();
  const eng::Vec3 e = robotReturn->transform().eulerAngles();

  // Just past the 1 s change; the 0.5 s stepped further down brings the total to 1.52 s, just past
  // the second one.
  stepSeconds(1.02f);
  EXPECT_FALSE(car->activeSelf());
  EXPECT_FALSE(toRobot->activeSelf());
  EXPECT_FLOAT_EQ(panel->alpha, 1);
  EXPECT_TRUE(panel->interactable);
  EXPECT_TRUE(panel->blocksRaycasts);
  EXPECT_TRUE(playerCam->activeSelf());
  EXPECT_TRUE(robot->activeSelf());
  EXPECT_FALSE(hero->isstart);
  EXPECT_EQ(hero->count, -1);
  EXPECT_TRUE(eng::approximately(robot->transform().position(), back));
  const eng::Vec3 r = robot->transform().eulerAngles();
  // The signed angle lets a pitch a hair below 360 degrees count as nearly zero. Yaw and roll are
  // still expected to match the return point.
  EXPECT_NEAR(eng::signedAngle(r.x), 0, 1e-3f) << "upright";
  EXPECT_NEAR(r.y, e.y, 1e-2f);
  EXPECT_NEAR(r.z, e.z, 1e-2f);
  EXPECT_FALSE(transformer->activeSelf());
  EXPECT_FALSE(body->isKinematic());
  EXPECT_FALSE(carCam->activeSelf());
  EXPECT_FALSE(anySwapButtonShown());
  EXPECT_EQ(car->tag, "Untagged") << "unchanged until 1.5 s";

  stepSeconds(0.5f);
  EXPECT_TRUE(btnCar->activeSelf());
  EXPECT_EQ(map->target.get(), robot);
  EXPECT_EQ(robot->tag, "Player");
  EXPECT_EQ(car->tag, "Untagged");
}

TEST_F(SwapTest, NoSwapButtonIsVisibleWhileASequenceRuns) {
  robotInUse();
  c->SwapModel();
  // 100 frames at 1/60 s make about 1.67 s, enough to pass the end of the sequence at 1.5 s.
  for (int i = 0; i < 100; ++i) {
    step();
    // The press came before the first frame, so world time equals the time since the press. The
    // millisecond of margin keeps rounding in the summed frame times from testing the very frame
    // in which the button appears.
    if (world.time().time < 1.5f - 1e-3f) {
      ASSERT_FALSE(anySwapButtonShown()) << "at " << world.time().time << " s";
    }
  }
  EXPECT_TRUE(btnRobot->activeSelf());
  // The first swap left IsRebot false, so this press runs the other direction without any further
  // setup.
  c->SwapModel();  // and straight back
  EXPECT_FALSE(anySwapButtonShown());
  stepSeconds(1.6f);
  EXPECT_TRUE(btnCar->activeSelf());
  EXPECT_TRUE(robot->activeSelf());
  EXPECT_FALSE(car->activeSelf());
  EXPECT_EQ(loggedCount("Swap Button press "), 2);
}

// Only scaled time counts: 0.5 s before the pause and 0.55 s after it make 1.05 s, past the change
// at 1 s. Had the 3 s at timeScale 0 counted, the robot would already be gone at the first check.
TEST_F(SwapTest, APauseHoldsTheSequence) {
  robotInUse();
  c->SwapModel();
  stepSeconds(0.5f);
  world.time().timeScale = 0;
  stepSeconds(3);
  EXPECT_TRUE(robot->activeSelf());
  world.time().timeScale = 1;
  stepSeconds(0.55f);
  EXPECT_FALSE(robot->activeSelf());
}

// The handler gets only the two forms and switches its own object off afterwards. IsRebot stays
// false although the robot is now shown, so the Controller's next press would still lead to the
// robot.
TEST_F(SwapTest, ConversionHandlerActsOnceAndLeavesTheSwapStateAlone) {
  car->setActive(true);
  robot->setActive(false);
  eng::GameObject& holder = make("Converter");
  auto* h = holder.addComponent<game::ConversionHandler>();
  h->robot = robot;
  h->car = car;
  h->ConvertToRobot();
  EXPECT_TRUE(logged("Called"));
  EXPECT_TRUE(robot->activeSelf());
  EXPECT_FALSE(car->activeSelf());
  EXPECT_FALSE(holder.activeSelf());
  EXPECT_FALSE(c->IsRebot);
  EXPECT_EQ(map->target.get(), robot);
  EXPECT_EQ(car->tag, "Untagged");
}

TEST_F(SwapTest, TransformerAnimationAlternatesEveryTenSeconds) {
  // The states have no transitions, so a change has to come from the component under test. CarOn
  // and RobotOn last 30 s, longer than the ten seconds between changes, so neither runs out first.
  auto parsed = eng::AnimatorController::parse(
      eng::Json::parse(R"({"layers": [{"name": "Base", "defaultState": "Idle", "states": [
        {"name": "Idle", "length": 2, "loop": true}, {"name": "CarOn", "length": 30},
        {"name": "RobotOn", "length": 30}]}]})"),
      "display.json");
  ASSERT_TRUE(parsed.ok());
  eng::GameObject& model = make("Display");
  auto* anim = model.addComponent<eng::Animator>();
  anim->setController(parsed.value());
  auto* loop = model.addComponent<game::TransformerAnimation>();
  loop->Transformer = anim;
  auto playing = [&] { return anim->currentState(0).fullName(); };
  // The checks fall at about 10.05, 10.15, 20.05, 20.15 and 30.15 s, so they close in on changes
  // near 10.1 and 20.1 s and then find CarOn again after the third.
  stepSeconds(10.05f);
  EXPECT_EQ(playing(), "Idle");
  stepSeconds(0.1f);
  EXPECT_EQ(playing(), "CarOn") << "first 10.1 s after creation";
  stepSeconds(9.9f);
  EXPECT_EQ(playing(), "CarOn");
  stepSeconds(0.1f);
  EXPECT_EQ(playing(), "RobotOn");
  stepSeconds(10);
  EXPECT_EQ(playing(), "CarOn");
}

}  // namespace
