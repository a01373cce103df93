// Delivers the device services' callbacks and timers on the main loop: advertising cards,
// notification schedules and leaderboard replies all advance here, once per frame, in
// real (unscaled) time, so they run while the game is frozen. A service attaches the pump to
// the World whose frame is running when it is called; the UI overlay attaches it too.
#pragma once

#include "engine/core/world.h"

namespace eng {

/// WorldModule that advances every device service at the start of each frame.
class ServicePump : public WorldModule {
 public:
  explicit ServicePump(World& world) : world_(world) {}
  static ServicePump& of(World& world) { return world.module<ServicePump>(); }

  void onFrameStart() override { update(world_.time().unscaledDeltaTime); }
  int order() const override { return -100; }

  /// Advances every service by `dt` seconds of real time and delivers what fell due.
  static void update(float dt);
  /// Makes sure the World whose frame is running (if any) carries a pump.
  static void attachToCurrentWorld();

 private:
  World& world_;
};

}  // namespace eng
