// The animator names a component's code sets and tests, for the asset check. A component
// class that drives an animator registers, once per animator it drives, which controller
// that is on a loaded object and which parameter, state and tag names its code uses there;
// --validate then loads every prefab and scene and reports each name a controller lacks.
// The animator itself stays quiet about unknown names at run time, so without this check a
// renamed state or parameter would only show as a robot that stops reacting.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"

namespace eng {

class AnimatorController;

/// The names one piece of code uses on one animator.
struct AnimatorNames {
  std::vector<std::string_view> parameters;  ///< parameters it sets or reads
  std::vector<std::string_view> states;      ///< states it tests by full name ("Group.State") or plays
  std::vector<std::string_view> tags;        ///< state tags it tests
};

/// The controller a component drives, as loaded on a component (null when unassigned).
using ControllerOf = std::function<const AnimatorController*(Component&)>;

/// One registered use: the role says which of the component's animators it is ("baseC").
struct AnimatorContract {
  std::string role;
  ControllerOf controller;
  AnimatorNames names;
};

/// Registers a use for components of exactly this class; returns true so it can seed a
/// static. Called during static initialisation, before main.
bool registerAnimatorContract(std::type_index componentClass, std::string role, ControllerOf controller,
                              AnimatorNames names);

template <class T>
bool registerAnimatorContract(std::string role, std::function<const AnimatorController*(T&)> controller,
                              AnimatorNames names) {
  return registerAnimatorContract(
      std::type_index(typeid(T)), std::move(role),
      [f = std::move(controller)](Component& c) { return f(static_cast<T&>(c)); }, std::move(names));
}

/// The uses registered for the exact class of `c` (empty for most components).
const std::vector<AnimatorContract>& animatorContracts(const Component& c);

/// Each name a use expects that its controller does not define, as one line naming the
/// controller file, the component, the role and the missing name.
std::vector<std::string> checkAnimatorContract(const AnimatorController& controller, const AnimatorContract& contract,
                                               std::string_view componentClass);

}  // namespace eng
