/*
 * Lays out UI elements by walking from a root frame down to the element. A UiFrame holds a
 * bottom-left corner, a scale in pixels per unit, an unscaled size and a rotation; child() derives
 * each next frame from its parent's, and screenRect() converts the result to top-left pixels.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/services/screen.h"
#include "engine/ui/canvas.h"

namespace eng {

UiFrame UiFrame::child(const GameObject& child) const {
  const Transform& t = child.transform();
  UiFrame f = *this;
  f.rotation = rotation + signedAngle(t.localEulerAngles().z);
  const auto* rt = child.get<RectTransform>();
  // An object without a RectTransform passes its parent's frame on, changed only in rotation.
  if (!rt) return f;
  Vec3 ls = t.localScale();
  Vec2 s{ls.x, ls.y};
  Vec2 aMin = rt->anchorMin * size, aMax = rt->anchorMax * size;
  // sizeDelta adds to the anchored span: in an 800 wide parent, anchors 0 to 1 with -20 give 780.
  Vec2 csize = (aMax - aMin) + rt->sizeDelta;
  Vec2 pivotPos = aMin + (aMax - aMin) * rt->pivot + rt->anchoredPosition;
  // Steps back from the pivot by the scaled size, so scaling leaves the pivot in place. In that
  // example, pivot 0.5 at unit scale puts the corner at 400 - 390 = 10.
  f.offset = offset + scale * (pivotPos - s * csize * rt->pivot);
  f.scale = scale * s;
  f.size = csize;
  return f;
}

Rect UiFrame::screenRect() const {
  // A negative scale puts b left of or below a, hence the sorting of the corners.
  Vec2 a = offset, b = offset + scale * size;
  float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
  float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
  return {x0, float(Screen::height()) - y1, x1 - x0, y1 - y0};
}

UiFrame UiFrame::ofCanvas(const Canvas& canvas) {
  float sf = canvas.scaleFactor();
  UiFrame f;
  f.scale = {sf, sf};
  // Divided by the scale so that size times scale covers the screen again.
  f.size = Vec2{float(Screen::width()), float(Screen::height())} / sf;
  f.rotation = 0;
  return f;
}

UiFrame RectTransform::frame() const {
  // The outermost canvas above decides the scale; nested canvases lay out like any element.
  std::vector<const GameObject*> chain;
  const Canvas* canvas = nullptr;
  size_t canvasAt = 0;
  for (const Transform* t = &transform(); t; t = t->parent()) {
    chain.push_back(&t->gameObject());
    // Later hits overwrite earlier ones, which leaves the topmost canvas.
    if (auto* c = t->gameObject().get<Canvas>()) canvas = c, canvasAt = chain.size() - 1;
  }
  UiFrame f;
  size_t from = chain.size();
  if (canvas) {
    f = UiFrame::ofCanvas(*canvas);
    from = canvasAt;
  } else {
    f.size = {float(Screen::width()), float(Screen::height())};
  }
  // The chain runs from leaf to root, so it is walked backwards, starting just below the canvas,
  // whose own frame is already in f.
  for (size_t i = from; i-- > 0;) f = f.child(*chain[i]);
  return f;
}

void RectTransform::describe(Describe<RectTransform>& d) {
  d.field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("sizeDelta", &RectTransform::sizeDelta);
}

ENG_REGISTER(RectTransform);

}  // namespace eng
