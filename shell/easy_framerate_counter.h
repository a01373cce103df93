// The diagnostics overlay: a smoothed frames-per-second figure coloured against a target
// (red below, yellow at, green above), optionally under a block of device information and
// of the quality level and display. Its key (keyCode, or the "Diagnostics" control of the
// bindings) hides it and shows it again with freshly read device information.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"
#include "engine/input/input.h"
#include "engine/ui/gui_text.h"

namespace game {

/// Frame-rate and device overlay.
class EasyFramerateCounter : public eng::Behaviour {
 public:
  bool PcSpecs = true;                          ///< include the device block
  bool QualitySpecs = true;                     ///< include the quality and display block
  bool visible = true;                          ///< the overlay is shown
  float targetFrameRate = 30;                   ///< frames per second that decide the colour
  eng::Key keyCode = eng::Key::None;            ///< key that toggles the overlay (besides the "Diagnostics" control)
  eng::Ref<eng::GUIText> FramerateCounterText;  ///< where the overlay is written

  void start() override;
  void update() override;
  /// Reads the device and quality blocks again.
  void Initialisation();

  static void describe(eng::Describe<EasyFramerateCounter>& d);

 private:
  float deltaTime = 0;
  std::string pcSpecs;
  std::string qualitySettings;
  std::vector<std::string> qualityLevels;
};

}  // namespace game
