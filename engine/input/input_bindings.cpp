/*
 * Moves key bindings between three forms: JSON, the InputBindings maps and a live Input. Reading
 * checks the whole document and returns either complete bindings or the first error, so bad data
 * does not reach an Input half applied. Writing uses the same form.
 */
#include "engine/input/input_bindings.h"

#include <algorithm>

#include "engine/core/json_tree.h"

namespace eng {
namespace {

// Stops at the first bad item and names its position counted from 0: ["Space", "Foo"] under Jump
// fails at "/buttons/Jump/1". An empty list is valid and means no keys. "None" is refused although
// keyFromName knows it.
Result<std::vector<Key>> readKeys(const nlohmann::json& j, const std::string& where) {
  if (!j.is_array()) return Error{where + ": expected a list of key names"};
  std::vector<Key> keys;
  for (size_t i = 0; i < j.size(); ++i) {
    const auto& v = j[i];
    std::optional<Key> k = v.is_string() ? keyFromName(v.get<std::string>()) : std::nullopt;
    if (!k || *k == Key::None)
      return Error{where + "/" + std::to_string(i) + ": expected a key name such as \"Space\" or \"W\", got " + v.dump()};
    keys.push_back(*k);
  }
  return keys;
}

nlohmann::json keyList(const std::vector<Key>& keys) {
  nlohmann::json a = nlohmann::json::array();
  for (Key k : keys) a.push_back(std::string(keyName(k)));
  return a;
}

}  // namespace

Result<InputBindings> InputBindings::fromJson(const nlohmann::json& j, const std::string& where) {
  if (!j.is_object()) return Error{where + ": expected an object with \"axes\" and \"buttons\""};
  InputBindings b;
  // Checks the top level first, so a misspelled section is an error rather than being skipped, and
  // the loops below can rely on both sections being objects.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    if (key != "axes" && key != "buttons")
      return Error{where + "/" + key + ": unknown entry (expected \"axes\" or \"buttons\")"};
    if (!it->is_object()) return Error{where + "/" + key + ": expected an object of names"};
  }
  if (auto a = j.find("axes"); a != j.end()) {
    for (auto it = a->begin(); it != a->end(); ++it) {
      std::string at = where + "/axes/" + it.key();
      if (!it->is_object()) return Error{at + ": expected {\"negative\": [...], \"positive\": [...]}"};
      // A side left out stays empty, and since applyTo replaces both sides together, giving only
      // "positive" unbinds the negative keys.
      Input::AxisKeys keys;
      for (auto side = it->begin(); side != it->end(); ++side) {
        if (side.key() != "negative" && side.key() != "positive")
          return Error{at + "/" + side.key() + ": unknown entry (expected \"negative\" or \"positive\")"};
        auto read = readKeys(*side, at + "/" + side.key());
        if (!read) return Error{read.error()};
        (side.key() == "negative" ? keys.negative : keys.positive) = std::move(read.value());
      }
      b.axes[it.key()] = std::move(keys);
    }
  }
  if (auto bt = j.find("buttons"); bt != j.end()) {
    for (auto it = bt->begin(); it != bt->end(); ++it) {
      auto read = readKeys(*it, where + "/buttons/" + it.key());
      if (!read) return Error{read.error()};
      b.buttons[it.key()] = std::move(read.value());
    }
  }
  return b;
}

Result<InputBindings> InputBindings::parse(std::string text, const std::string& file) {
  Result<Json> j = parseJson(std::move(text), file);
  if (!j) return Error{j.error()};
  return fromJson(j.value(), file);
}

nlohmann::json InputBindings::toJson() const {
  nlohmann::json axesJ = nlohmann::json::object(), buttonsJ = nlohmann::json::object();
  for (const auto& [name, keys] : axes)
    axesJ[name] = {{"negative", keyList(keys.negative)}, {"positive", keyList(keys.positive)}};
  for (const auto& [name, keys] : buttons) buttonsJ[name] = keyList(keys);
  return {{"axes", axesJ}, {"buttons", buttonsJ}};
}

// Copies the key lists, so later rebinding of the Input leaves the result as it is.
InputBindings InputBindings::of(const Input& in) {
  InputBindings b;
  for (const auto& [name, keys] : in.axisBindings()) b.axes[name] = keys;
  for (const auto& [name, keys] : in.buttonBindings()) b.buttons[name] = keys;
  return b;
}

// Replaces whole key lists instead of merging them, so defaults must be applied before a player's
// changes or they would overwrite them.
void InputBindings::applyTo(Input& in) const {
  for (const auto& [name, keys] : axes) in.bindAxis(name, keys);
  for (const auto& [name, keys] : buttons) in.bindButton(name, keys);
}

// A key on both sides of one axis gives two entries. The maps are sorted, so results come in name
// order, axes before buttons.
std::vector<std::string> InputBindings::usersOf(Key k) const {
  std::vector<std::string> users;
  auto has = [k](const std::vector<Key>& v) { return std::find(v.begin(), v.end(), k) != v.end(); };
  for (const auto& [name, keys] : axes) {
    if (has(keys.negative)) users.push_back("axis " + name + "-");
    if (has(keys.positive)) users.push_back("axis " + name + "+");
  }
  for (const auto& [name, keys] : buttons)
    if (has(keys)) users.push_back("button " + name);
  return users;
}

}  // namespace eng
