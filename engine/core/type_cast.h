// Downcasts of components and objects that remember their answers. dynamic_cast walks the
// class tree and compares type names as strings on every call; the game asks the same few
// questions ("is this component a Collider?") thousands of times a frame. Whether one class
// derives from another never changes, so each answer is kept in a small table per target
// class, keyed by the object's exact type.
#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace eng {

/// dynamic_cast<T*>(p) for a target class that has `From` as a single, non-virtual base
/// (every component and object class of ours).
template <class T, class From>
T* fastCast(From* p) {
  static_assert(std::is_polymorphic_v<From>);
  if constexpr (std::is_base_of_v<T, From>) {
    return p;
  } else {
    if (!p) return nullptr;
    // One word per slot: the exact type's descriptor with the answer in its lowest bit
    // (descriptors are word aligned), so a slot is never seen half written.
    static std::atomic<uintptr_t> memo[16];
    const std::type_info* type = &typeid(*p);
    const auto key = reinterpret_cast<uintptr_t>(type);
    std::atomic<uintptr_t>& slot = memo[(key >> 4) & 15];
    uintptr_t seen = slot.load(std::memory_order_relaxed);
    if ((seen & ~uintptr_t(1)) == key) return (seen & 1) ? static_cast<T*>(p) : nullptr;
    T* t = dynamic_cast<T*>(p);
    slot.store(key | (t ? 1 : 0), std::memory_order_relaxed);
    return t;
  }
}

template <class T, class From>
const T* fastCast(const From* p) {
  return fastCast<T>(const_cast<From*>(p));
}

}  // namespace eng
