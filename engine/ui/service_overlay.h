// Draws the device services on the overlay: the advertising banner and full-screen cards
// (with their close button) and the notification toasts. It runs last in the overlay pass,
// above the game's own drawing and the screen fader, and keeps the services' pump attached.
#pragma once

#include "engine/core/world.h"

namespace eng {

class Gui;

/// Overlay module for advertising cards and notification toasts.
class ServiceOverlay : public WorldModule {
 public:
  explicit ServiceOverlay(World& world);
  static ServiceOverlay& of(World& world) { return world.module<ServiceOverlay>(); }

  void onEndGUI() override;
  int order() const override { return 1000; }

  /// Draws banner, card and toast into `gui` (what onEndGUI does).
  static void draw(Gui& gui);

 private:
  World& world_;
};

}  // namespace eng
