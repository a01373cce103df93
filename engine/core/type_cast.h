// Downcasts of components and objects that remember their answers. dynamic_cast walks the
// class tree and compares type names as strings on every call; the game asks the same few
// questions ("is this component a Collider?") thousands of times a frame. Whether one class
// derives from another never changes, so each answer is kept in a table per target class,
// keyed by the object's exact type. get<T>, the World's type index and walks over objects
// all ask through fastCast.
#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace eng {

namespace detail {
/// Answers of one target class: open addressing over 128 words, each the exact type's
/// descriptor with the answer in its lowest bit (descriptors are word aligned). A word is
/// written once, from empty, and never changes after, so a reader on another thread sees
/// either nothing or the whole answer. Past 96 types the rest are simply not remembered.
struct CastMemo {
  static constexpr unsigned kSlots = 128, kMost = 96;
  std::atomic<uintptr_t> slots[kSlots] = {};
  std::atomic<unsigned> used{0};
  /// 0: not known; otherwise 2 (no) or 3 (yes).
  unsigned find(uintptr_t key) const {
    for (unsigned i = start(key), n = 0; n < kSlots; ++n, i = (i + 1) & (kSlots - 1)) {
      uintptr_t v = slots[i].load(std::memory_order_relaxed);
      if (v == 0) return 0;
      if ((v & ~uintptr_t(1)) == key) return 2 | unsigned(v & 1);
    }
    return 0;
  }
  void remember(uintptr_t key, bool is) {
    if (used.load(std::memory_order_relaxed) >= kMost) return;
    for (unsigned i = start(key), n = 0; n < kSlots; ++n, i = (i + 1) & (kSlots - 1)) {
      uintptr_t v = slots[i].load(std::memory_order_relaxed);
      if (v == 0 && slots[i].compare_exchange_strong(v, key | (is ? 1 : 0), std::memory_order_relaxed)) {
        used.fetch_add(1, std::memory_order_relaxed);
        return;
      }
      if ((v & ~uintptr_t(1)) == key) return;  // another thread was first
    }
  }
  static unsigned start(uintptr_t key) { return unsigned(((key >> 3) * 0x9E3779B97F4A7C15ull) >> 57); }
};
}  // namespace detail

/// dynamic_cast<T*>(p) for a target class that has `From` as a single, non-virtual base
/// (every component and object class of ours).
template <class T, class From>
T* fastCast(From* p) {
  static_assert(std::is_polymorphic_v<From>);
  if constexpr (std::is_base_of_v<T, From>) {
    return p;
  } else {
    if (!p) return nullptr;
    static detail::CastMemo memo;
    const auto key = reinterpret_cast<uintptr_t>(&typeid(*p));
    if (unsigned known = memo.find(key)) return (known & 1) ? static_cast<T*>(p) : nullptr;
    T* t = dynamic_cast<T*>(p);
    memo.remember(key, t != nullptr);
    return t;
  }
}

template <class T, class From>
const T* fastCast(const From* p) {
  return fastCast<T>(const_cast<From*>(p));
}

}  // namespace eng
