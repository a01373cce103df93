/*
 * Computes the visible part of a partly filled image and registers the component along with the
 * text names of its fill methods.
 */
#include "engine/ui/image.h"

namespace eng {
namespace {
// A namespace-scope constant, so its initialiser registers the enum names without an explicit
// call.
const bool kFillNames = [] {
  describeEnum<FillMethod>({{FillMethod::Horizontal, "Horizontal"},
                            {FillMethod::Vertical, "Vertical"},
                            {FillMethod::Radial90, "Radial90"},
                            {FillMethod::Radial180, "Radial180"},
                            {FillMethod::Radial360, "Radial360"}});
  return true;
}();
}  // namespace

Rect Image::fillRect(Rect r) const {
  float f = drawnFill();
  if (fillMethod == FillMethod::Horizontal) {
    float w = r.width * f;
    // Origin 1 keeps the right edge fixed: x 10, width 200 and fill 0.25 give a 50 wide strip
    // starting at x 160.
    return {fillOrigin == 1 ? r.x + r.width - w : r.x, r.y, w, r.height};
  }
  if (fillMethod == FillMethod::Vertical) {
    float h = r.height * f;
    // Origin 0 is the bottom edge, which is the larger y with the origin top-left.
    return {r.x, fillOrigin == 1 ? r.y : r.y + r.height - h, r.width, h};
  }
  return r;
}

void Image::describe(Describe<Image>& d) {
  (void)kFillNames;
  d.field("color", &Image::color)
      .field("sprite", &Image::sprite)
      .field("fillAmount", &Image::fillAmount)
      .field("fillMethod", &Image::fillMethod)
      .field("fillOrigin", &Image::fillOrigin)
      .field("raycastTarget", &Image::raycastTarget);
}

ENG_REGISTER(Image);

}  // namespace eng
