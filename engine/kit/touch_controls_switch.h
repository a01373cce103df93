// Shows the on-screen touch controls only where they serve: always on a touch platform, and
// on a desktop once the screen is touched, until the keyboard, mouse or a pad is used again.
// Hidden controls stay active (their keys keep working) but are invisible and let the pointer
// through to what lies behind them; the scene's TouchControllers are not drawn. Sits on the
// play canvas, which lists its touch pieces.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"
#include "engine/ui/canvas_group.h"

namespace eng {

/// Shows or hides a HUD's touch controls by the device in use.
class TouchControlsSwitch : public Behaviour {
 public:
  std::vector<Ref<GameObject>> Controls;  ///< UI branches that are touch controls (each gets its own group)

  /// True while the touch controls are up.
  bool shown() const { return shown_; }

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;
  static void describe(Describe<TouchControlsSwitch>& d);

 private:
  bool wanted() const;
  void apply(bool shown);
  std::vector<Ref<CanvasGroup>> groups_;
  bool shown_ = true;
  bool applied_ = false;
};

}  // namespace eng
