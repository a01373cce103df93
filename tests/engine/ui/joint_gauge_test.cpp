#include "engine/ui/joint_gauge.h"

#include <gtest/gtest.h>

#include "engine/ui/slider.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eng::test {
namespace {

using JointGaugeTest = UiWorld;

// The mark stands at the joint's angle along its lever: the slider's minimum end is
// minAngle, whichever way the slider runs, and the lever's own value does not move it.
TEST_F(JointGaugeTest, TheMarkFollowsTheJointAlongTheLeversDirection) {
  GameObject& machine = make("Machine");
  GameObject& body = make("Body_T", {0, 0, 0}, &machine);
  GameObject& boom = make("Boom_T", {0, 0, 0}, &body);
  GameObject& c = canvas();
  GameObject& leverObject = panel("Lever", c, {100, 100}, {60, 150});
  auto* lever = leverObject.addComponent<Slider>();
  lever->setValueWithoutNotify(0.9f);
  GameObject& markObject = element("Joint", leverObject, {0, 0}, {40, 4});
  auto* gauge = markObject.addComponent<JointGauge>();
  gauge->owner = &machine;
  gauge->jointPath = "Body_T/Boom_T";
  gauge->axis = 0;
  gauge->minAngle = -50;
  gauge->maxAngle = -10;
  auto* mark = markObject.get<RectTransform>();

  struct Case {
    SliderDirection direction;
    float angle;  // the boom's pitch, signed degrees
    int axis;     // the anchor that moves: x (0) or y (1)
    float at;     // where the mark's anchor is, 0..1 of the lever
  };
  const Case cases[] = {
      {SliderDirection::BottomToTop, -50, 1, 0},     {SliderDirection::BottomToTop, -20, 1, 0.75f},
      {SliderDirection::TopToBottom, -20, 1, 0.25f}, {SliderDirection::TopToBottom, -80, 1, 1},
      {SliderDirection::LeftToRight, -30, 0, 0.5f},  {SliderDirection::RightToLeft, 0, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(int(k.direction)) + " at " + std::to_string(k.angle));
    lever->direction = k.direction;
    boom.transform().setLocalRotation(euler({k.angle, 0, 0}));
    step();
    EXPECT_NEAR(mark->anchorMin[k.axis], k.at, 1e-4f);
    EXPECT_NEAR(mark->anchorMax[k.axis], k.at, 1e-4f);
  }
}

}  // namespace
}  // namespace eng::test
