// Process-wide facts and requests about the running program: target frame rate, the quit
// request the main loop reads, the platform being emulated, product name and reachability.
// Game code calls it; the program and the platform layer set it up.
#pragma once

#include <string>
#include <vector>

namespace eng {

/// Platform the game believes it runs on; Android emulation makes Escape the back key.
enum class RuntimePlatform { Desktop, Android };

/// Network state the game reads before talking to online services.
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

/// Static application state; reset to its start values by eng::resetProcess().
class Application {
 public:
  /// Frames per second the game asks for; -1 means no limit (the platform's own pace).
  static int targetFrameRate();
  static void setTargetFrameRate(int fps);

  /// Asks the program to end after the current frame; the main loop reads quitRequested().
  static void quit();
  static bool quitRequested();

  static RuntimePlatform platform();
  static void setPlatform(RuntimePlatform p);
  /// True when emulating a phone.
  static bool isMobilePlatform() { return platform() == RuntimePlatform::Android; }

  /// "RoboDig".
  static const std::string& productName();

  /// Reachability as configured by the settings (reachable over the local network by default).
  static NetworkReachability internetReachability();
  static void setInternetReachability(NetworkReachability r);

  /// True for runs without a window (tests, --headless): services complete at once and never
  /// start outside programs. True until the platform opens a window.
  static bool isHeadless();
  static void setHeadless(bool headless);

  /// Every request made of the application ("setTargetFrameRate 60", "quit", ...).
  static const std::vector<std::string>& calls();
};

}  // namespace eng
