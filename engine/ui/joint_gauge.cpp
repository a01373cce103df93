/*
 * Moves a mark along a lever by setting its anchors in lateUpdate from a joint's local angle. The
 * joint is looked up below owner until found, then reused; the lever is the Slider on the parent
 * object.
 */
#include "engine/ui/joint_gauge.h"

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

namespace eng {

ENG_REGISTER(JointGauge);

void JointGauge::describe(Describe<JointGauge>& d) {
  d.field("owner", &JointGauge::owner)
      .field("jointPath", &JointGauge::jointPath)
      .field("axis", &JointGauge::axis)
      .field("minAngle", &JointGauge::minAngle)
      .field("maxAngle", &JointGauge::maxAngle);
}

void JointGauge::lateUpdate() {
  if (!joint_ && owner) joint_ = owner->transform().find(jointPath);
  Transform* parent = gameObject().transform().parent();
  Slider* lever = parent ? parent->gameObject().get<Slider>() : nullptr;
  RectTransform* mark = gameObject().get<RectTransform>();
  // An early return leaves the mark where it was; equal limits would divide by zero below.
  if (!joint_ || !lever || !mark || axis < 0 || axis > 2 || maxAngle == minAngle) return;
  const float angle = signedAngle(joint_->localEulerAngles()[axis]);
  fraction_ = clamp((angle - minAngle) / (maxAngle - minAngle), 0.f, 1.f);
  float t = fraction_;
  const SliderDirection dir = lever->direction;
  // With limits -90 and 90, an angle of 45 gives fraction_ 0.75, and a right-to-left lever puts
  // the mark at 0.25.
  if (dir == SliderDirection::RightToLeft || dir == SliderDirection::TopToBottom) t = 1 - t;
  if (dir == SliderDirection::LeftToRight || dir == SliderDirection::RightToLeft) {
    mark->anchorMin.x = mark->anchorMax.x = t;
  } else {
    mark->anchorMin.y = mark->anchorMax.y = t;
  }
}

}  // namespace eng
