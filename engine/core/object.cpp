#include "engine/core/object.h"

#include <memory>
#include <vector>

#include "engine/core/process.h"
#include "engine/core/small_pool.h"

namespace eng {
namespace {
// One word per slot. A live slot holds its object, which carries its own id (the slot's
// generation included). A free slot holds, with its low bit set, the generation its next object
// gets and the next free slot: the free slots form a stack through the table itself, so freeing
// costs no memory. Slots come in pages that never move, so the table grows without copying.
struct Table {
  static constexpr uint32_t kPageBits = Object::kIdPageBits, kPage = 1u << kPageBits;
  std::vector<std::unique_ptr<uintptr_t[]>> pages;
  std::vector<uintptr_t*> pageStarts;  // the pages again, for Object::lookup
  uint32_t size = 1;     // slot 0 is never used
  uint32_t freeTop = 0;  // 0: no free slot
  uint64_t made = 0;
  void processReset() {}  // ids stay unique for the whole process
  uintptr_t& at(uint32_t i) { return pages[i >> kPageBits][i & (kPage - 1)]; }
};
// A process object: never destroyed, so an object freed at exit (a prefab in the asset
// cache) still finds its slot.
Table& table() { return processObject<Table>(); }

uintptr_t freeSlot(uint32_t generation, uint32_t next) {
  return (uintptr_t(generation) << 32) | (uintptr_t(next) << 1) | 1;
}
}  // namespace

Object::Object() {
  auto& t = table();
  uint32_t index, generation = 1;
  if (t.freeTop) {
    index = t.freeTop;
    uintptr_t v = t.at(index);
    generation = uint32_t(v >> 32);
    t.freeTop = uint32_t(v >> 1) & 0x7fffffffu;
  } else {
    index = t.size++;
    if (index % Table::kPage == 0 || t.pages.empty()) {
      t.pages.push_back(std::make_unique<uintptr_t[]>(Table::kPage));
      t.pageStarts.push_back(t.pages.back().get());
      idPages_ = t.pageStarts.data();
    }
  }
  t.at(index) = reinterpret_cast<uintptr_t>(this);
  idSlots_ = t.size;
  id_ = (uint64_t(generation) << 32) | index;
  ++t.made;
}

void* Object::operator new(size_t bytes) { return SmallPool::allocate(bytes); }

void Object::operator delete(void* p, size_t bytes) noexcept { SmallPool::release(p, bytes); }

uint64_t Object::constructed() { return table().made; }

void Object::retire() {
  if (retired_) return;
  retired_ = true;
  auto& t = table();
  uint32_t index = uint32_t(id_);
  t.at(index) = freeSlot(uint32_t(id_ >> 32) + 1, t.freeTop);
  t.freeTop = index;
}

Object::~Object() { retire(); }

}  // namespace eng
