/*
 * Keeps a slider's value within its range and its fill and handle in step with it. Pointer
 * positions become a fraction of the slider's screen rectangle, then a value, and so reach
 * setValue(), the one path that fires the event. The visuals are moved purely through anchors, so
 * they follow when the slider is resized.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"

namespace eng {
namespace {
// Runs during static initialisation, so the direction names are registered without an explicit
// call.
const bool kDirectionNames = [] {
  describeEnum<SliderDirection>({{SliderDirection::LeftToRight, "LeftToRight"},
                                 {SliderDirection::RightToLeft, "RightToLeft"},
                                 {SliderDirection::BottomToTop, "BottomToTop"},
                                 {SliderDirection::TopToBottom, "TopToBottom"}});
  return true;
}();
}  // namespace

float Slider::constrain(float v) const {
  // The ends are sorted first, so a range with minValue above maxValue works too.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::setValue(float v) {
  float c = constrain(v);
  // Compared after constraining, so dragging on past an end fires nothing, and a binding that sets
  // the same value again does not loop.
  if (c == value_) return;
  value_ = c;
  updateVisuals();
  onValueChanged.invoke(uiPath(gameObject()) + " onValueChanged", value_);
}

// Refreshes the visuals even when the value stays the same.
void Slider::setValueWithoutNotify(float v) {
  value_ = constrain(v);
  updateVisuals();
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero. With a range from 10 down to 0, value 2 gives -8 / -10 =
  // 0.8.
  if (maxValue == minValue) return 0;
  return clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::setFromPointer(Vec2 p) {
  auto* rt = gameObject().get<RectTransform>();
  if (!rt) return;
  Rect r = rt->screenRect();
  float t = 0;
  switch (direction) {
    case SliderDirection::LeftToRight:
      t = r.width > 0 ? (p.x - r.x) / r.width : 0;
      break;
    case SliderDirection::RightToLeft:
      t = r.width > 0 ? 1 - (p.x - r.x) / r.width : 0;
      break;
    case SliderDirection::BottomToTop:
      // Screen y grows downwards, so the distance is measured up from the bottom edge.
      t = r.height > 0 ? (r.y + r.height - p.y) / r.height : 0;
      break;
    case SliderDirection::TopToBottom:
      t = r.height > 0 ? (p.y - r.y) / r.height : 0;
      break;
  }
  // A drag may leave the rectangle and put t outside 0..1; setNormalizedValue() clamps it.
  setNormalizedValue(t);
}

bool Slider::isInteractable() const { return interactable && enabled() && groupsAllowInteraction(gameObject()); }

void Slider::updateVisuals() {
  float t = normalizedValue();
  bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  int axis = horizontal ? 0 : 1;
  if (RectTransform* f = fillRect.get()) {
    // Only the sliding axis is touched. At t = 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when
    // reversed, with the handle at 0.25 or 0.75.
    f->anchorMin[axis] = reversed ? 1 - t : 0;
    f->anchorMax[axis] = reversed ? 1 : t;
  }
  if (RectTransform* h = handleRect.get()) h->anchorMin[axis] = h->anchorMax[axis] = reversed ? 1 - t : t;
}

void Slider::describe(Describe<Slider>& d) {
  (void)kDirectionNames;
  d.field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("interactable", &Slider::interactable)
      .field("direction", &Slider::direction)
      .field("fillRect", &Slider::fillRect)
      .field("handleRect", &Slider::handleRect)
      .field("onValueChanged", &Slider::onValueChanged)
      // Loading a value sets it quietly: a scene file describes a state, not a change.
      .property<float>(
          "value", [](const Slider& s) { return s.value_; }, [](Slider& s, const float& v) { s.value_ = v; })
      .method("SetValue", &Slider::setValue);
}

ENG_REGISTER(Slider);

}  // namespace eng
