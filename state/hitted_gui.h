// Hit splashes on the screen: a gunshot lights two of the overlay images, a missile all of
// them, and every lit overlay fades out (0.2 alpha per second, so a flash of 0.5 is gone in
// 2.5 s). The jet calls HittedBullet; the player's health calls it on the ground forms too.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"
#include "engine/ui/image.h"

namespace game {

/// Fading hit overlays of the HUD.
class HittedGUI : public eng::Behaviour {
 public:
  std::vector<eng::Ref<eng::Image>> hittedGUI;  ///< the splash overlays, at least 5; alpha 0 is invisible

  /// Lights two overlays picked at random among the first five (possibly the same one twice).
  void HittedBullet();
  /// Lights every overlay.
  void HittedMissile();

  void update() override;
  static void describe(eng::Describe<HittedGUI>& d);

 private:
  void flash(size_t i);
};

}  // namespace game
