#include "engine/core/object.h"

#include <vector>

#include "engine/core/process.h"

namespace eng {
namespace {
struct Slot {
  Object* ptr = nullptr;
  uint32_t gen = 1;
};
struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used
  std::vector<uint32_t> free;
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
    index = uint32_t(t.slots.size());
    t.slots.push_back({});
  }
  t.slots[index].ptr = this;
  id_ = (uint64_t(t.slots[index].gen) << 32) | index;
}

void Object::retire() {
  if (retired_) return;
  retired_ = true;
  auto& t = table();
  uint32_t index = uint32_t(id_);
  t.slots[index].ptr = nullptr;
  t.slots[index].gen++;
  t.free.push_back(index);
}

Object::~Object() { retire(); }

bool Object::alive(ObjectId id) {
  auto& t = table();
  uint32_t index = uint32_t(id);
  return index != 0 && index < t.slots.size() && t.slots[index].gen == uint32_t(id >> 32);
}

Object* Object::lookup(ObjectId id) { return alive(id) ? table().slots[uint32_t(id)].ptr : nullptr; }

}  // namespace eng
