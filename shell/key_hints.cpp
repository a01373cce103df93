/*
 * Works out the key hint for the active form each frame and writes it to the strip when something
 * changed. update takes the first line whose Form is active, and expand replaces each {name} with
 * the label of a key bound to it now, so a rebinding shows without being announced. The on/off
 * choice lives in PlayerSettings, not here.
 */
#include "shell/key_hints.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/kit/ref_helpers.h"
#include "engine/services/player_settings.h"
#include "shell/key_label.h"

namespace game {

ENG_REGISTER(KeyHints);

void KeyHintLine::describe(eng::Describe<KeyHintLine>& d) {
  d.field("Form", &KeyHintLine::Form).field("Hint", &KeyHintLine::Hint);
}

void KeyHints::describe(eng::Describe<KeyHints>& d) {
  d.field("Lines", &KeyHints::Lines)
      .field("Strip", &KeyHints::Strip)
      .field("Label", &KeyHints::Label)
      .field("Touch", &KeyHints::Touch)
      .field("ToggleButton", &KeyHints::ToggleButton);
}

std::string KeyHints::expand(const eng::Input& in, const std::string& hint) {
  std::string out;
  size_t i = 0;
  while (i < hint.size()) {
    // Without an opening brace close becomes npos too, so one test covers both a missing and an
    // unclosed brace, and the rest is copied unchanged.
    const size_t open = hint.find('{', i), close = open == std::string::npos ? open : hint.find('}', open);
    if (close == std::string::npos) {
      out += hint.substr(i);
      break;
    }
    out += hint.substr(i, open - i);
    const std::string name = hint.substr(open + 1, close - open - 1);
    // A trailing sign means one side of an axis: {Horizontal+} looks up "axis Horizontal+", {Jump}
    // looks up "button Jump".
    const bool side = !name.empty() && (name.back() == '+' || name.back() == '-');
    std::vector<eng::Key> keys = keysOfControl(in, (side ? "axis " : "button ") + name);
    // Only the first key is named; a control without keys shows as "?".
    out += keys.empty() ? "?" : keyLabel(keys.front());
    i = close + 1;
  }
  return out;
}

void KeyHints::update() {
  const eng::Input& in = world().input();
  if (!ToggleButton.empty() && in.getButtonDown(ToggleButton)) {
    eng::PlayerSettingsValues v = eng::PlayerSettings::values();
    v.keyHints = !v.keyHints;
    eng::PlayerSettings::change(v);
  }
  std::string text;
  const bool wanted =
      eng::PlayerSettings::values().keyHints && !(Touch && Touch->shown()) && world().time().timeScale > 0;
  if (wanted)
    for (const KeyHintLine& l : Lines)
      if (l.Form && l.Form->activeInHierarchy()) {
        text = expand(in, l.Hint);
        break;
      }
  // The strip's own state is compared as well, so a strip switched elsewhere is put right even
  // when the text is unchanged.
  if (text == shown_ && Strip && Strip->activeSelf() == !text.empty()) return;
  shown_ = text;
  eng::setActive(Strip, !text.empty());
  eng::setText(Label, text);
}

}  // namespace game
