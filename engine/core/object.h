// Base of everything a Ref can point at (game objects and components), and the process-wide
// table that gives each one a generation-checked id, so that a stale link reads as null.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace eng {

/// Index (low 32 bits) and generation (high 32 bits) of a live object; 0 is never valid.
using ObjectId = uint64_t;

/// Anything a Ref can name.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Game objects and components are made by the thousand: they come from the small pool.
  static void* operator new(size_t bytes);
  static void operator delete(void* p, size_t bytes) noexcept;

  /// Slots of the id table per page (as a power of two).
  static constexpr uint32_t kIdPageBits = 12;

  /// This object's id, unique for the process run.
  ObjectId id() const { return id_; }
  /// True until the object's destructor runs.
  static bool alive(ObjectId id) { return lookup(id) != nullptr; }
  /// The live object with this id, or nullptr. (Inline: every Ref dereference asks.)
  static Object* lookup(ObjectId id) {
    uint32_t index = uint32_t(id);
    if (index == 0 || index >= idSlots_) return nullptr;
    uintptr_t v = idPages_[index >> kIdPageBits][index & ((1u << kIdPageBits) - 1)];
    if (v & 1) return nullptr;
    auto* o = reinterpret_cast<Object*>(v);
    return o->id_ == id ? o : nullptr;
  }
  /// Objects constructed so far in the process: while it stays the same, no object gained a
  /// component.
  static uint64_t constructed();

 protected:
  /// Ends the id now (the object was destroyed): Refs and lookups read null from here on,
  /// while the memory stays until its owner frees it at a safe point.
  void retire();

 private:
  friend class World;
  // The id table's pages and its slot count, kept by object.cpp as the table grows (the
  // table itself is a process object and never shrinks): one word per slot; a live slot
  // holds its object, a free one has its low bit set.
  static inline uintptr_t* const* idPages_ = nullptr;
  static inline uint32_t idSlots_ = 0;
  ObjectId id_;
  bool retired_ = false;
  bool destroyPending_ = false;  ///< a World holds a destroy request for it (see World::destroy)
};

/// Weak, generation-checked link to an Object of type T: tests false and yields nullptr once
/// the target is destroyed (after its onDestroy ran), even before its memory is freed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : id_(p ? static_cast<const Object*>(p)->id() : 0), ptr_(p) {}
  template <class U>
  requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>) Ref(const Ref<U>& o)
      : Ref(static_cast<T*>(o.get())) {}

  T* get() const { return (ptr_ && Object::alive(id_)) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool isValid() const { return get() != nullptr; }
  void reset() { id_ = 0, ptr_ = nullptr; }
  ObjectId id() const { return id_; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  ObjectId id_ = 0;
  T* ptr_ = nullptr;
};

}  // namespace eng
