// The desktop's key-hint strip: one line along the bottom edge with the keys of the form in
// play (robot, excavator, jet), read from the bindings in use, so a changed key shows at
// once. It is up while the touch controls are hidden and the game runs; its own key turns it
// off and on, and the choice is kept in the machine settings.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"
#include "engine/input/input.h"
#include "engine/kit/touch_controls_switch.h"
#include "engine/ui/text.h"

namespace game {

/// The hint of one form.
struct KeyHintLine {
  eng::Ref<eng::GameObject> Form;  ///< while this object is active its hint is shown (the first such line wins)
  std::string Hint;                ///< text; "{Jump}" is a button's first key, "{Vertical+}" an axis side's

  static void describe(eng::Describe<KeyHintLine>& d);
};

/// Component on the play canvas.
class KeyHints : public eng::Behaviour {
 public:
  std::vector<KeyHintLine> Lines;
  eng::Ref<eng::GameObject> Strip;           ///< the strip shown and hidden
  eng::Ref<eng::Text> Label;                 ///< its text
  eng::Ref<eng::TouchControlsSwitch> Touch;  ///< no hints while touch controls are up
  std::string ToggleButton = "KeyHints";     ///< virtual button that turns the hints off and on

  /// `hint` with every "{control}" replaced by the player's name of its first key.
  static std::string expand(const eng::Input& in, const std::string& hint);
  /// The line shown now (empty when the strip is down).
  const std::string& shownText() const { return shown_; }

  void update() override;
  static void describe(eng::Describe<KeyHints>& d);

 private:
  std::string shown_;
};

}  // namespace game
