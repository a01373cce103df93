/*
 * Keeps one opacity that each late update moves towards a target on unscaled time, and draws it at
 * the end of the GUI pass as a rectangle over the whole screen. Both fades set target and rate
 * through fadeTo, while setAlpha drops a running fade.
 */
#include "engine/kit/screen_fader.h"

#include <cmath>

#include "engine/services/screen.h"
#include "engine/ui/gui.h"

namespace eng {

ScreenFader::ScreenFader(World& world) : world_(world) { Gui::of(world); }

void ScreenFader::fadeTo(float target, float seconds) {
  target_ = target;
  // Also keeps the division below away from zero; going from 0.5 to 1 in 2 seconds gives a rate of
  // 0.25.
  if (seconds <= 0) {
    alpha_ = target;
    rate_ = 0;
    return;
  }
  // A fade that starts part of the way takes the whole duration for the rest of the way.
  rate_ = std::abs(target_ - alpha_) / seconds;
}

void ScreenFader::fadeIn(float seconds) { fadeTo(1, seconds); }
void ScreenFader::fadeOut(float seconds) { fadeTo(0, seconds); }

void ScreenFader::setAlpha(float a) {
  alpha_ = target_ = clamp01(a);
  rate_ = 0;
}

void ScreenFader::onLateUpdate() {
  if (alpha_ == target_) return;
  alpha_ = moveTowards(alpha_, target_, rate_ * world_.time().unscaledDeltaTime);
}

void ScreenFader::onEndGUI() {
  if (alpha_ <= 0) return;
  Gui& gui = Gui::of(world_);
  gui.beginTopLayer();
  Color keep = gui.color;
  gui.color = {1, 1, 1, 1};
  gui.drawRect({0, 0, float(Screen::width()), float(Screen::height())}, {color.r, color.g, color.b, color.a * alpha_});
  gui.color = keep;
}

}  // namespace eng
