// A UI lever between a minimum and a maximum. Setting its value (from code or by dragging)
// clamps it, rounds it for whole numbers, moves the fill and handle, and fires the
// value-changed bindings when the value changes; a binding to a float method without a
// fixed argument receives the new value. The excavator's four levers are sliders.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace eng {

/// Which way the value grows on screen.
enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// UI slider.
class Slider : public Component {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;  ///< round the value to whole numbers
  bool interactable = true;   ///< false: the pointer cannot move it
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;    ///< stretched from the start to the value
  Ref<RectTransform> handleRect;  ///< placed at the value
  UiEvent onValueChanged;         ///< runs with the new value on every change

  float value() const { return value_; }
  /// Clamps, rounds, updates the visuals and fires onValueChanged if the value changed.
  void setValue(float v);
  /// The same without firing onValueChanged.
  void setValueWithoutNotify(float v);
  /// The value as a fraction of the range, 0..1.
  float normalizedValue() const;
  void setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * clamp01(t)); }
  /// Sets the value from a pointer at `screen` (pixels, origin top-left) over this slider.
  void setFromPointer(Vec2 screen);

  bool isInteractable() const;
  void start() override { updateVisuals(); }
  static void describe(Describe<Slider>& d);

 private:
  float constrain(float v) const;
  void updateVisuals();
  float value_ = 0;
};

}  // namespace eng
