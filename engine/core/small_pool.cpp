#include "engine/core/small_pool.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

// Under the address sanitizer every cell comes from the general heap, so that overruns and
// use after free are still caught.
#if defined(__SANITIZE_ADDRESS__)
#define ENG_SMALL_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENG_SMALL_POOL_OFF 1
#endif
#endif

namespace eng {
namespace {

constexpr size_t kBlock = 64 * 1024;
constexpr size_t kClasses = SmallPool::kLargest / 8 + 1;

struct FreeCell {
  FreeCell* next;
};

struct Pool {
  FreeCell* free[kClasses] = {};
  char* cursor = nullptr;
  char* end = nullptr;
  std::vector<void*> blocks;  // kept for the whole run; cells go back to their size's list

  void* cut(size_t cell) {
    size_t align = cell % 16 == 0 ? 16 : 8;
    auto at = (reinterpret_cast<uintptr_t>(cursor) + align - 1) & ~uintptr_t(align - 1);
    if (!cursor || at + cell > reinterpret_cast<uintptr_t>(end)) {
      char* block = static_cast<char*>(std::malloc(kBlock));  // 16-aligned
      if (!block) throw std::bad_alloc();
      blocks.push_back(block);
      cursor = block, end = block + kBlock;
      at = reinterpret_cast<uintptr_t>(cursor);
    }
    cursor = reinterpret_cast<char*>(at + cell);
    return reinterpret_cast<void*>(at);
  }
};

// Never destroyed: objects freed while the process exits still give their cells back.
Pool& pool() {
  static Pool* p = new Pool;
  return *p;
}

}  // namespace

void* SmallPool::allocate(size_t bytes) {
#ifndef ENG_SMALL_POOL_OFF
  if (bytes <= kLargest) {
    size_t k = (bytes + 7) / 8;
    if (k == 0) k = 1;
    Pool& p = pool();
    if (FreeCell* c = p.free[k]) {
      p.free[k] = c->next;
      return c;
    }
    return p.cut(k * 8);
  }
#endif
  return ::operator new(bytes);
}

void SmallPool::release(void* ptr, size_t bytes) noexcept {
  if (!ptr) return;
#ifndef ENG_SMALL_POOL_OFF
  if (bytes <= kLargest) {
    size_t k = (bytes + 7) / 8;
    if (k == 0) k = 1;
    Pool& p = pool();
    auto* c = static_cast<FreeCell*>(ptr);
    c->next = p.free[k];
    p.free[k] = c;
    return;
  }
#endif
  ::operator delete(ptr);
}

}  // namespace eng
