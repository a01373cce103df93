/*
 * Keeps a process-wide table of the animator names each component class relies on, and compares
 * one entry with a loaded controller. Registration fills the table during static initialisation; a
 * checker later looks up a component's entries, obtains the controller through each, and passes
 * both to the comparison. Names are stored as views, so their text must outlive the table.
 */
#include "engine/anim/animator_contract.h"

#include <unordered_map>

#include "engine/anim/animator_controller.h"

namespace eng {
namespace {

// A function-local static is built on first call, so registrations from other source files work
// whatever their initialisation order.
std::unordered_map<std::type_index, std::vector<AnimatorContract>>& contracts() {
  static std::unordered_map<std::type_index, std::vector<AnimatorContract>> all;
  return all;
}

// Matches the full name only: for a state "Move.Run", "Run" alone counts as missing.
bool hasState(const AnimatorController& c, std::string_view name) {
  for (const AnimatorLayer& l : c.layers)
    for (const AnimatorState& s : l.states)
      if (s.fullName == name) return true;
  return false;
}

bool hasTag(const AnimatorController& c, std::string_view tag) {
  for (const AnimatorLayer& l : c.layers)
    for (const AnimatorState& s : l.states)
      if (s.tag == tag) return true;
  return false;
}

}  // namespace

bool registerAnimatorContract(std::type_index componentClass, std::string role, ControllerOf controller,
                              AnimatorNames names) {
  contracts()[componentClass].push_back({std::move(role), std::move(controller), std::move(names)});
  return true;
}

const std::vector<AnimatorContract>& animatorContracts(const Component& c) {
  static const std::vector<AnimatorContract> none;
  // typeid of the reference gives the object's dynamic class, so entries registered for a base
  // class are not found for a derived one.
  auto it = contracts().find(std::type_index(typeid(c)));
  return it == contracts().end() ? none : it->second;
}

std::vector<std::string> checkAnimatorContract(const AnimatorController& controller, const AnimatorContract& contract,
                                               std::string_view componentClass) {
  std::vector<std::string> out;
  auto missing = [&](const char* kind, std::string_view name) {
    out.push_back(controller.name + ": " + std::string(componentClass) + " (" + contract.role + ") uses " + kind +
                  " \"" + std::string(name) + "\", which the controller does not define");
  };
  for (std::string_view p : contract.names.parameters)
    if (controller.findParameter(p) < 0) missing("parameter", p);
  for (std::string_view s : contract.names.states)
    if (!hasState(controller, s)) missing("state", s);
  for (std::string_view t : contract.names.tags)
    if (!hasTag(controller, t)) missing("tag", t);
  return out;
}

}  // namespace eng
