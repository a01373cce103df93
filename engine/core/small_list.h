// A list that keeps its first few elements inside itself and moves to the heap only when it
// outgrows them: a game object's components (most objects have three or fewer).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace eng {

template <class T, size_t N>
class SmallList {
  static_assert(N > 0);

 public:
  SmallList() {}
  SmallList(const SmallList&) = delete;
  SmallList& operator=(const SmallList&) = delete;
  ~SmallList() {
    clear();
    if (onHeap()) std::allocator<T>().deallocate(heap_, cap_);
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* begin() { return data(); }
  T* end() { return data() + size_; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + size_; }
  T& operator[](size_t i) { return data()[i]; }
  const T& operator[](size_t i) const { return data()[i]; }
  T& front() { return data()[0]; }
  T& back() { return data()[size_ - 1]; }

  void push_back(T&& v) {
    if (size_ == cap_) grow(size_t(cap_) * 2);
    ::new (static_cast<void*>(data() + size_)) T(std::move(v));
    ++size_;
  }

  /// Removes the element at `pos`, keeping the order of the rest; returns the place after it.
  T* erase(T* pos) {
    T* last = end() - 1;
    for (T* p = pos; p != last; ++p) *p = std::move(p[1]);
    last->~T();
    --size_;
    return pos;
  }

  void clear() {
    for (T* p = begin(); p != end(); ++p) p->~T();
    size_ = 0;
  }

 private:
  bool onHeap() const { return cap_ > N; }
  T* data() { return onHeap() ? heap_ : reinterpret_cast<T*>(inline_); }
  const T* data() const { return onHeap() ? heap_ : reinterpret_cast<const T*>(inline_); }

  void grow(size_t cap) {
    T* fresh = std::allocator<T>().allocate(cap);
    T* old = data();
    for (uint32_t i = 0; i < size_; ++i) {
      ::new (static_cast<void*>(fresh + i)) T(std::move(old[i]));
      old[i].~T();
    }
    if (onHeap()) std::allocator<T>().deallocate(heap_, cap_);
    heap_ = fresh;
    cap_ = uint32_t(cap);
  }

  uint32_t size_ = 0;
  uint32_t cap_ = N;
  union {
    T* heap_;
    alignas(T) unsigned char inline_[N * sizeof(T)];
  };
};

}  // namespace eng
