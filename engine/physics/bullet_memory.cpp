#include "engine/physics/bullet_memory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

// Under the address sanitizer Bullet keeps its own allocator, so that overruns are caught.
#if defined(__SANITIZE_ADDRESS__)
#define ENG_BULLET_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENG_BULLET_POOL_OFF 1
#endif
#endif

namespace eng::detail {
namespace {

// Every block handed out is 16-aligned with one word in front of it. For a pooled cell the word
// holds its size class (a small number); for a larger block, as in Bullet's own allocator, the
// address of the heap block it sits in (never that small).
constexpr size_t kStep = 16;
constexpr size_t kClasses = 33;  // cells of 16 .. 528 bytes, the front word included
constexpr size_t kBlock = 64 * 1024;

struct FreeCell {
  FreeCell* next;
};

struct Pool {
  FreeCell* free[kClasses] = {};
  char* cursor = nullptr;
  char* end = nullptr;
  std::vector<void*> blocks;  // kept for the whole run
};

Pool& pool() {
  static Pool* p = new Pool;  // never destroyed: Bullet objects freed at exit still return
  return *p;
}

void* allocate(size_t size, int alignment) {
  size_t k = (size + sizeof(uintptr_t) + kStep - 1) / kStep;
  if (alignment <= int(kStep) && k < kClasses) {
    Pool& p = pool();
    char* cell;
    if (FreeCell* c = p.free[k]) {
      p.free[k] = c->next;
      cell = reinterpret_cast<char*>(c);
    } else {
      size_t bytes = k * kStep;
      if (!p.cursor || p.cursor + bytes > p.end) {
        char* block = static_cast<char*>(std::malloc(kBlock));  // 16-aligned
        if (!block) return nullptr;
        p.blocks.push_back(block);
        // Cells start one word before a 16 boundary, so what follows the front word is aligned.
        p.cursor = block + kStep - sizeof(uintptr_t);
        p.end = block + kBlock;
      }
      cell = p.cursor;
      p.cursor += bytes;
    }
    *reinterpret_cast<uintptr_t*>(cell) = k;
    return cell + sizeof(uintptr_t);
  }
  size_t align = size_t(alignment < int(kStep) ? int(kStep) : alignment);
  char* real = static_cast<char*>(std::malloc(size + sizeof(uintptr_t) + align - 1));
  if (!real) return nullptr;
  auto at = (reinterpret_cast<uintptr_t>(real) + sizeof(uintptr_t) + align - 1) & ~uintptr_t(align - 1);
  reinterpret_cast<uintptr_t*>(at)[-1] = reinterpret_cast<uintptr_t>(real);
  return reinterpret_cast<void*>(at);
}

void release(void* ptr) {
  if (!ptr) return;
  uintptr_t word = static_cast<uintptr_t*>(ptr)[-1];
  if (word < kClasses) {
    auto* c = reinterpret_cast<FreeCell*>(static_cast<char*>(ptr) - sizeof(uintptr_t));
    Pool& p = pool();
    c->next = p.free[word];
    p.free[word] = c;
    return;
  }
  std::free(reinterpret_cast<void*>(word));
}

}  // namespace

void BulletMemory::install() {
#ifndef ENG_BULLET_POOL_OFF
  static bool done = false;
  if (done) return;
  done = true;
  btAlignedAllocSetCustomAligned(allocate, release);
#endif
}

}  // namespace eng::detail
