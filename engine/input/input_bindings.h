// The controls as data: which keys drive each virtual axis ("Horizontal", "Mouse X", ...) and
// each virtual button ("Jump", "Fire", ...). The game's defaults are the file
// assets/input.json; a player's changes from the options screen are kept in the machine
// settings under "bindings" and applied over them. The program applies both at start; the
// options screen reads, changes and writes them through this class.
//
// Form of the data (every entry optional; names of keys as keyName() writes them):
//   { "axes":    { "Horizontal": { "negative": ["A", "LeftArrow"], "positive": ["D", "RightArrow"] } },
//     "buttons": { "Jump": ["Space", "JoystickButton0"] } }
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "engine/input/input.h"

namespace eng {

/// Keys of the virtual axes and buttons.
struct InputBindings {
  std::map<std::string, Input::AxisKeys, std::less<>> axes;      ///< axis name -> its keys
  std::map<std::string, std::vector<Key>, std::less<>> buttons;  ///< button name -> its keys

  /// Reads the form above. On bad data the error names `where`, the entry and what was
  /// expected.
  static Result<InputBindings> fromJson(const nlohmann::json& j, const std::string& where);
  /// Reads the text of a bindings file; a syntax error names `file`, line and column, bad
  /// data the entry.
  static Result<InputBindings> parse(std::string text, const std::string& file);
  /// Writes the form above.
  nlohmann::json toJson() const;
  /// The bindings an Input uses now.
  static InputBindings of(const Input& in);
  /// Rebinds every axis and button named here; others keep their keys.
  void applyTo(Input& in) const;
  /// Entries ("axis Horizontal-", "axis Horizontal+", "button Jump") that use `k`, for the
  /// conflict check of the options screen.
  std::vector<std::string> usersOf(Key k) const;
};

}  // namespace eng
