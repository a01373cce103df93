// The mouse cursor's visibility and lock, as the game asks for them (the hero camera and the
// diagnostics helpers hide and lock it). The platform applies them to the window.
#pragma once

#include <string>
#include <vector>

namespace eng {

/// How the cursor is held: free, locked to the window centre, or kept inside the window.
enum class CursorLockMode { None, Locked, Confined };

/// Static cursor state, reset (visible, free) by eng::resetProcess().
class Cursor {
 public:
  static bool visible();
  static void setVisible(bool v);
  static CursorLockMode lockState();
  static void setLockState(CursorLockMode m);
  /// Every request ("setVisible false", "setLockState Locked").
  static const std::vector<std::string>& calls();
};

}  // namespace eng
