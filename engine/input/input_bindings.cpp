#include "engine/input/input_bindings.h"

#include <algorithm>

#include "engine/core/json_tree.h"

namespace eng {
namespace {

bool readKeys(const nlohmann::json& j, const std::string& where, std::vector<Key>& out, std::string& error) {
  if (!j.is_array()) {
    error = where + ": expected a list of key names";
    return false;
  }
  std::vector<Key> keys;
  for (size_t i = 0; i < j.size(); ++i) {
    const auto& v = j[i];
    std::optional<Key> k = v.is_string() ? keyFromName(v.get<std::string>()) : std::nullopt;
    if (!k || *k == Key::None) {
      error = where + "/" + std::to_string(i) + ": expected a key name such as \"Space\" or \"W\", got " + v.dump();
      return false;
    }
    keys.push_back(*k);
  }
  out = std::move(keys);
  return true;
}

nlohmann::json keyList(const std::vector<Key>& keys) {
  nlohmann::json a = nlohmann::json::array();
  for (Key k : keys) a.push_back(std::string(keyName(k)));
  return a;
}

}  // namespace

bool InputBindings::fromJson(const nlohmann::json& j, const std::string& where, InputBindings& out,
                             std::string& error) {
  if (!j.is_object()) {
    error = where + ": expected an object with \"axes\" and \"buttons\"";
    return false;
  }
  InputBindings b;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    if (key != "axes" && key != "buttons") {
      error = where + "/" + key + ": unknown entry (expected \"axes\" or \"buttons\")";
      return false;
    }
    if (!it->is_object()) {
      error = where + "/" + key + ": expected an object of names";
      return false;
    }
  }
  if (auto a = j.find("axes"); a != j.end()) {
    for (auto it = a->begin(); it != a->end(); ++it) {
      std::string at = where + "/axes/" + it.key();
      if (!it->is_object()) {
        error = at + ": expected {\"negative\": [...], \"positive\": [...]}";
        return false;
      }
      Input::AxisKeys keys;
      for (auto side = it->begin(); side != it->end(); ++side) {
        if (side.key() != "negative" && side.key() != "positive") {
          error = at + "/" + side.key() + ": unknown entry (expected \"negative\" or \"positive\")";
          return false;
        }
        if (!readKeys(*side, at + "/" + side.key(), side.key() == "negative" ? keys.negative : keys.positive, error))
          return false;
      }
      b.axes[it.key()] = std::move(keys);
    }
  }
  if (auto bt = j.find("buttons"); bt != j.end()) {
    for (auto it = bt->begin(); it != bt->end(); ++it)
      if (!readKeys(*it, where + "/buttons/" + it.key(), b.buttons[it.key()], error)) return false;
  }
  out = std::move(b);
  return true;
}

Result<InputBindings> InputBindings::parse(std::string text, const std::string& file) {
  Result<Json> j = parseJson(std::move(text), file);
  if (!j) return Error{j.error()};
  InputBindings b;
  std::string error;
  if (!fromJson(j.value(), file, b, error)) return Error{error};
  return b;
}

nlohmann::json InputBindings::toJson() const {
  nlohmann::json axesJ = nlohmann::json::object(), buttonsJ = nlohmann::json::object();
  for (const auto& [name, keys] : axes)
    axesJ[name] = {{"negative", keyList(keys.negative)}, {"positive", keyList(keys.positive)}};
  for (const auto& [name, keys] : buttons) buttonsJ[name] = keyList(keys);
  return {{"axes", axesJ}, {"buttons", buttonsJ}};
}

InputBindings InputBindings::of(const Input& in) {
  InputBindings b;
  for (const auto& [name, keys] : in.axisBindings()) b.axes[name] = keys;
  for (const auto& [name, keys] : in.buttonBindings()) b.buttons[name] = keys;
  return b;
}

void InputBindings::applyTo(Input& in) const {
  for (const auto& [name, keys] : axes) in.bindAxis(name, keys);
  for (const auto& [name, keys] : buttons) in.bindButton(name, keys);
}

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
