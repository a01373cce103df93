#include "engine/core/object.h"

#include <vector>

#include "engine/core/process.h"
#include "engine/core/small_pool.h"

namespace eng {
namespace {
// Pointers and generations in arrays of their own: 12 bytes per object instead of a padded 16.
struct Table {
  std::vector<Object*> ptrs{nullptr};  // slot 0 is never used
  std::vector<uint32_t> gens{1};
  std::vector<uint32_t> free;
  uint64_t made = 0;
  void processReset() {}  // ids stay unique for the whole process
};
// A process object: never destroyed, so an object freed at exit (a prefab in the asset
// cache) still finds its slot.
Table& table() { return processObject<Table>(); }
}  // namespace

Object::Object() {
  auto& t = table();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = uint32_t(t.ptrs.size());
    t.ptrs.push_back(nullptr);
    t.gens.push_back(1);
  }
  t.ptrs[index] = this;
  id_ = (uint64_t(t.gens[index]) << 32) | index;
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
  t.ptrs[index] = nullptr;
  t.gens[index]++;
  t.free.push_back(index);
}

Object::~Object() { retire(); }

bool Object::alive(ObjectId id) {
  auto& t = table();
  uint32_t index = uint32_t(id);
  return index != 0 && index < t.gens.size() && t.gens[index] == uint32_t(id >> 32);
}

Object* Object::lookup(ObjectId id) { return alive(id) ? table().ptrs[uint32_t(id)] : nullptr; }

}  // namespace eng
