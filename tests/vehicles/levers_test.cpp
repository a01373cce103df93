/*
 * Checks the parts that work a lever without loading a scene: ControlsResetter raises and clears
 * the joint flags in the shared GameManager, LeverKeys turns an input axis into a push on the
 * slider, and ShowWhileActive ties the panel to the excavator. A press raises a flag, the slider
 * then carries the amount, and the release centres the slider and clears the flags. Because
 * GameManager is shared, tests set the flags they depend on before acting.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/event_trigger.h"
#include "engine/ui/slider.h"
#include "state/game_manager.h"
#include "tests/support/world_fixture.h"
#include "vehicles/controls_resetter.h"
#include "vehicles/lever_keys.h"
#include "vehicles/show_while_active.h"

namespace game {
namespace {

using Levers = eng::test::World;

// The four joint flags in the order body, elbow, arm, hands, which the expected rows in the table
// below rely on.
struct Flags {
  bool body, elbow, arm, hands;
};
// Copies the flags at the moment of the call; later changes in GameManager do not show in the
// result.
Flags flags() {
  const GameManager& gm = GameManager::Instance();
  return {gm.Exc_Body, gm.Exc_Elbow, gm.Exc_Arm, gm.Exc_Hands};
}

TEST_F(Levers, SetTriggerRaisesOnlyTheNamedJointsFlagAndNeverClearsOne) {
  auto& r = makeWith<ControlsResetter>("Lever");
  struct Case {
    const char* name;
    // The name must match exactly, including case: "body" and "Hands" raise nothing, and neither
    // does an empty or unknown name.
    Flags want;
  } cases[] = {{"Body", {true, false, false, false}},  {"Elbow", {false, true, false, false}},
               {"Arm", {false, false, true, false}},   {"Hand", {false, false, false, true}},
               {"Door", {false, false, false, false}}, {"Trailer", {false, false, false, false}},
               {"body", {false, false, false, false}}, {"Hands", {false, false, false, false}},
               {"", {false, false, false, false}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    GameManager& gm = GameManager::Instance();
    // SetTrigger does not lower flags, so without this the flag raised by one row would still be
    // up in the next.
    gm.Exc_Body = gm.Exc_Elbow = gm.Exc_Arm = gm.Exc_Hands = false;
    r.SetTrigger(k.name);
    Flags f = flags();
    EXPECT_EQ(f.body, k.want.body);
    EXPECT_EQ(f.elbow, k.want.elbow);
    EXPECT_EQ(f.arm, k.want.arm);
    EXPECT_EQ(f.hands, k.want.hands);
  }
  r.SetTrigger("Body");
  r.SetTrigger("Hand");
  r.SetTrigger("Door");
  EXPECT_TRUE(GameManager::Instance().Exc_Body) << "a second name adds to the first";
  EXPECT_TRUE(GameManager::Instance().Exc_Hands);
}

TEST_F(Levers, ReleaseSpringsTheLeverBackAndClearsAllFourFlags) {
  eng::GameObject& lever = make("ArmLever");
  auto* slider = lever.addComponent<eng::Slider>();
  auto* r = lever.addComponent<ControlsResetter>();
  // Starts the lever off centre, so that the return to 0.5 is a real change and gives one
  // notification.
  slider->setValueWithoutNotify(0.9f);
  int changes = 0;
  float last = -1;
  slider->onValueChanged.addValueListener([&](float v) {
    ++changes;
    last = v;
  });
  GameManager& gm = GameManager::Instance();
  gm.Exc_Body = gm.Exc_Elbow = gm.Exc_Arm = gm.Exc_Hands = true;
  // Two flags that do not belong to the levers are raised too, to show that the reset leaves them
  // alone.
  gm.Exc_Down = gm.inHand = true;
  r->ResetSlider();
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
  EXPECT_EQ(changes, 1) << "the lever's own change notification fires";
  EXPECT_FLOAT_EQ(last, 0.5f);
  Flags f = flags();
  EXPECT_FALSE(f.body || f.elbow || f.arm || f.hands);
  EXPECT_TRUE(gm.Exc_Down && gm.inHand) << "only the four lever flags";

  // A resetter without a slider still clears the flags.
  gm.Exc_Arm = true;
  makeWith<ControlsResetter>("Bare").ResetSlider();
  EXPECT_FALSE(gm.Exc_Arm);
}

// Keys push the lever exactly as a finger: the press bindings run, the value follows the
// axis, the release bindings spring it back.
TEST_F(Levers, KeysHoldTheLeverThroughItsOwnPressAndReleaseBindings) {
  eng::GameObject& lever = make("ElbowLever");
  auto* slider = lever.addComponent<eng::Slider>();
  slider->setValueWithoutNotify(0.5f);
  auto* trigger = lever.addComponent<eng::EventTrigger>();
  auto* resetter = lever.addComponent<ControlsResetter>();
  // The same wiring a lever needs in a scene: press names the joint, release resets. LeverKeys is
  // expected to go through these bindings, so the flag checks below fail if it moves the slider
  // without them.
  trigger->pointerDown.addListener([resetter] { resetter->SetTrigger("Elbow"); });
  trigger->pointerUp.addListener([resetter] { resetter->ResetSlider(); });
  auto* keys = lever.addComponent<LeverKeys>();
  keys->axis = "ExcElbow";
  world.input().bindAxis("ExcElbow", {{eng::Key::I}, {eng::Key::K}});

  pressKey(eng::Key::K);
  step();
  EXPECT_TRUE(keys->holding());
  EXPECT_TRUE(GameManager::Instance().Exc_Elbow);
  EXPECT_FLOAT_EQ(slider->value(), 1.f);
  // Both key changes fall before the same step, so the axis swings from one end to the other with
  // no frame at rest between them, and the lever is not let go.
  releaseKey(eng::Key::K);
  pressKey(eng::Key::I);
  step();
  EXPECT_FLOAT_EQ(slider->value(), 0.f) << "straight across to the other side, still held";
  EXPECT_TRUE(GameManager::Instance().Exc_Elbow);
  releaseKey(eng::Key::I);
  step();
  EXPECT_FALSE(keys->holding());
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
  EXPECT_FALSE(GameManager::Instance().Exc_Elbow);

  // A gamepad axis pushes it part way.
  world.input().setAxis("ExcElbow", 0.5f);
  step();
  // The axis range -1 to 1 maps onto 0 to 1 around the centre: 0.5 + 0.5 * 0.5 = 0.75.
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  // Hiding the panel mid-push lets go of the lever.
  lever.setActive(false);
  // No step runs in between, so the release must happen inside setActive itself; a hidden lever
  // could otherwise leave its joint flag up.
  EXPECT_FALSE(GameManager::Instance().Exc_Elbow);
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
}

TEST_F(Levers, ThePanelIsShownOnlyWhileTheExcavatorIsActive) {
  eng::GameObject& panel = make("ExcavatorPanel");
  panel.setActive(false);
  eng::GameObject& tank = make("Tank");
  tank.setActive(false);
  // Added while the tank is inactive, so the switch to active below is the first one the component
  // sees.
  tank.addComponent<ShowWhileActive>()->Objects = {&panel};
  tank.setActive(true);
  // Checked without a step: the panel follows the tank at once.
  EXPECT_TRUE(panel.activeSelf());
  tank.setActive(false);
  EXPECT_FALSE(panel.activeSelf());
}

}  // namespace
}  // namespace game
