// The display the game draws on: size in pixels, dots per inch, refresh rate and orientation.
// The platform layer sets them when the window opens or changes; headless runs keep the
// defaults (1280 x 720 at 60 Hz, 96 dpi). Game and UI code read them.
#pragma once

#include <string>
#include <vector>

namespace eng {

/// A display mode.
struct Resolution {
  int width = 1280;      ///< pixels
  int height = 720;      ///< pixels
  int refreshRate = 60;  ///< Hz
  /// "1280 x 720 @ 60Hz".
  std::string text() const;
};

/// Orientation a phone game asks for; recorded only on the desktop.
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

/// Static screen state, reset to the headless defaults by eng::resetProcess().
class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  static Resolution currentResolution();
  /// The current resolution as text, "1280 x 720 @ 60Hz".
  static std::string currentResolutionText() { return currentResolution().text(); }
  /// Called by the platform when the window size or display changes.
  static void set(int width, int height, int refreshRate = 60, float dpi = 96);

  static ScreenOrientation orientation();
  static void setOrientation(ScreenOrientation o);

  /// Every request made of the screen ("set 1600 x 960 @ 60Hz", "setOrientation LandscapeLeft").
  static const std::vector<std::string>& calls();
};

}  // namespace eng
