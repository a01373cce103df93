// The keyboard and gamepad road through a screen's buttons: the arrows, W A S D, the stick or the
// direction pad move a visible focus frame to the nearest button in that direction, Enter or the gamepad's
// south button presses it, Escape or the east button goes back. While one of its panels is
// open (a dialog, the pause menu, a result panel) only that panel's buttons take part and
// "back" presses the panel's own back button. A full-screen ad card is closed by either key.
// While a menu is up the mouse cursor is shown and free, whatever the play screen did with it.
// Every press of a direction key moves the focus once, even one let go within the frame; the
// pointer moving over a button focuses it; a panel opens on its safe choice (`Start`) and,
// once closed, gives the focus back to the button that opened it.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"
#include "engine/services/cursor.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"

namespace game {

/// A panel that takes the focus while it is open.
struct NavPanel {
  eng::Ref<eng::GameObject> Panel;  ///< the panel; its buttons alone take part while it is open
  eng::Ref<eng::Button> Back;   ///< pressed by the back key while it is open; none: its reachable button named "Back"
  eng::Ref<eng::Button> Start;  ///< focused when the panel opens (its safe choice); none: its first button

  static void describe(eng::Describe<NavPanel>& d);
};

/// Component on a canvas.
class MenuNavigator : public eng::Behaviour {
 public:
  std::vector<NavPanel> Panels;             ///< back to front: the last open one holds the focus
  eng::Ref<eng::Button> BackButton;         ///< pressed by the back key while no panel is open
  bool OnlyInPanels = false;                ///< the focus only exists while a panel is open (play screens)
  eng::Ref<eng::RectTransform> FocusFrame;  ///< hollow frame moved over the focused element (a canvas child)
  float FocusMargin = 6;                    ///< canvas units between the element and the frame

  void update() override;

  /// The focused button or slider object, if any.
  eng::GameObject* focused() const { return focus_.get(); }
  /// Moves the focus to `go` (a button or slider of the current scope).
  void focus(eng::GameObject* go) { focus_ = go; }
  /// The elements that can take the focus now, in hierarchy order.
  std::vector<eng::GameObject*> candidates() const;

  static void describe(eng::Describe<MenuNavigator>& d);

 private:
  const NavPanel* openPanel() const;
  void move(eng::Vec2 dir);
  void placeFrame();
  void keepCursorUsable(bool menuUp);
  eng::Vec2 pressedDirection() const;
  void followScope(const NavPanel* panel, const std::vector<eng::GameObject*>& cands);
  void followPointer(const std::vector<eng::GameObject*>& cands);
  eng::Ref<eng::GameObject> focus_;
  /// Open panels, oldest first, with the element that had the focus when each opened.
  struct Opened {
    eng::Ref<eng::GameObject> panel, opener;
  };
  std::vector<Opened> opened_;
  bool cursorFreed_ = false;
  bool keptVisible_ = true;
  eng::CursorLockMode keptLock_ = eng::CursorLockMode::None;
  eng::Vec2 heldDir_{0};
  float nextRepeat_ = 0;
};

}  // namespace game
