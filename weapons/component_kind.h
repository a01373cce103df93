// A per-frame test of "is this component a T" for walks over whole objects: the answer is
// fixed for each class, so it is worked out once per class and then read back by the class's
// type identity, without a cast through the class tree for every component visited.
#pragma once

#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/component.h"

namespace game {

/// Remembered kind test for components of class T (or derived from it).
template <class T>
struct ComponentKind {
  /// `c` as a T, or nullptr; the same answer as a dynamic_cast.
  static T* of(eng::Component& c) {
    thread_local std::vector<std::pair<const std::type_info*, bool>> known;
    const std::type_info* type = &typeid(c);
    for (const auto& [t, is] : known)
      if (t == type) return is ? static_cast<T*>(&c) : nullptr;
    T* as = dynamic_cast<T*>(&c);
    known.emplace_back(type, as != nullptr);
    return as;
  }
};

}  // namespace game
