// Full-screen black cover that fades over a duration, drawn on the overlay above the game
// and its UI. It runs on real (unscaled) time, so it keeps fading while the game is frozen.
// fadeIn brings the cover in (the screen goes black); fadeOut takes it away (the game shows):
// the level-1 hand-over ends on a fade out, which leaves the game visible.
#pragma once

#include "engine/core/math.h"
#include "engine/core/world.h"

namespace eng {

/// Screen fader module of a World.
class ScreenFader : public WorldModule {
 public:
  explicit ScreenFader(World& world);
  static ScreenFader& of(World& world) { return world.module<ScreenFader>(); }

  /// Brings the cover in over `seconds` (0: at once): the screen goes to `color`.
  void fadeIn(float seconds);
  /// Takes the cover away over `seconds` (0: at once): the game shows again.
  void fadeOut(float seconds);
  /// Cover opacity now, 0 (game visible) to 1 (screen covered).
  float alpha() const { return alpha_; }
  /// Sets the opacity at once and stops any fade.
  void setAlpha(float a);
  bool isFading() const { return alpha_ != target_; }

  Color color{0, 0, 0, 1};  ///< colour of the cover

  void onLateUpdate() override;
  void onEndGUI() override;
  int order() const override { return 900; }

 private:
  void fadeTo(float target, float seconds);
  World& world_;
  float alpha_ = 0, target_ = 0, rate_ = 0;
};

}  // namespace eng
