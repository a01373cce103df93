/*
 * Turns key codes into the words players read, and control ids into the keys bound to them.
 * keysOfControl looks the id up in the input's current bindings, and its list can go straight into
 * keysLabel, which joins the keyLabel of each key. No function here changes a binding.
 */
#include "shell/key_label.h"

#include <map>

namespace game {

std::string keyLabel(eng::Key k) {
  static const std::map<eng::Key, std::string> names = {
      {eng::Key::Mouse0, "Left mouse"},       {eng::Key::Mouse1, "Right mouse"},
      {eng::Key::Mouse2, "Middle mouse"},     {eng::Key::LeftArrow, "Left arrow"},
      {eng::Key::RightArrow, "Right arrow"},  {eng::Key::UpArrow, "Up arrow"},
      {eng::Key::DownArrow, "Down arrow"},    {eng::Key::LeftShift, "Left Shift"},
      {eng::Key::RightShift, "Right Shift"},  {eng::Key::LeftControl, "Left Ctrl"},
      {eng::Key::RightControl, "Right Ctrl"}, {eng::Key::LeftAlt, "Left Alt"},
      {eng::Key::RightAlt, "Right Alt"},      {eng::Key::JoystickButton0, "Pad A"},
      {eng::Key::JoystickButton1, "Pad B"},   {eng::Key::JoystickButton2, "Pad X"},
      {eng::Key::JoystickButton3, "Pad Y"},   {eng::Key::JoystickButton4, "Pad LB"},
      {eng::Key::JoystickButton5, "Pad RB"},  {eng::Key::Return, "Enter"}};
  if (auto it = names.find(k); it != names.end()) return it->second;
  std::string n(eng::keyName(k));
  // Drops the five letters of the prefix, so "Alpha1" reads "1".
  if (n.rfind("Alpha", 0) == 0) return n.substr(5);
  return n;
}

std::string keysLabel(const std::vector<eng::Key>& keys) {
  std::string s;
  for (eng::Key k : keys) s += (s.empty() ? "" : " / ") + keyLabel(k);
  return s.empty() ? "(none)" : s;
}

std::vector<eng::Key> keysOfControl(const eng::Input& in, const std::string& id) {
  if (id.rfind("axis ", 0) == 0 && id.size() > 6) {
    // Cuts the prefix and the side sign: "axis Horizontal-" has 16 characters, so 10 are taken
    // from position 5, giving "Horizontal". The size check above guarantees at least one character
    // of name.
    auto it = in.axisBindings().find(id.substr(5, id.size() - 6));
    if (it == in.axisBindings().end()) return {};
    // Any last character other than '-' counts as the positive side.
    return id.back() == '-' ? it->second.negative : it->second.positive;
  }
  if (id.rfind("button ", 0) == 0) {
    auto it = in.buttonBindings().find(id.substr(7));
    if (it != in.buttonBindings().end()) return it->second;
  }
  return {};
}

}  // namespace game
