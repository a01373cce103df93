// The compact storage under game objects: the id table, the inline component list and the
// small-record pool.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/small_list.h"
#include "engine/core/small_pool.h"

namespace eng {
namespace {

// A value that counts its own living instances through the static live. The implicit copy
// constructor doesn't raise live while every destructor lowers it, so the tests keep these behind
// unique_ptr, where they are never copied.
struct Counted {
  static int live;
  int v;
  explicit Counted(int x) : v(x) { ++live; }
  ~Counted() { --live; }
};
int Counted::live = 0;

// Reads the numbers out in list order without taking ownership, so a check on the contents leaves
// live unchanged.
std::vector<int> values(const SmallList<std::unique_ptr<Counted>, 3>& l) {
  std::vector<int> out;
  for (auto& p : l) out.push_back(p->v);
  return out;
}

struct Thing : Object {};

TEST(ObjectIds, StaleIdsReadNullAfterTheirSlotIsReused) {
  // Enough objects to span several pages of the table, freed in a mixed order and made again.
  std::vector<std::unique_ptr<Thing>> things;
  // All 9000 stay alive together, so each needs a slot of its own. Every third is freed below,
  // which makes 3000 holes between living neighbours.
  for (int i = 0; i < 9000; ++i) things.push_back(std::make_unique<Thing>());
  std::vector<ObjectId> ids;
  for (auto& t : things) {
    ids.push_back(t->id());
    ASSERT_EQ(Object::lookup(t->id()), t.get());
  }
  std::vector<ObjectId> gone;
  for (size_t i = 0; i < things.size(); i += 3) {
    // The id and the Ref must both be taken before reset() deletes the object; afterwards the Ref
    // has to read as empty.
    gone.push_back(things[i]->id());
    Ref<Thing> ref(things[i].get());
    things[i].reset();
    EXPECT_FALSE(ref) << i;
  }
  // Slots are reused last freed first, each with a new generation.
  std::vector<std::unique_ptr<Thing>> again;
  // No other Object may be created between the frees and this loop, or the pairing slips. The
  // first new object (k = 0) is matched with the last one freed, index 8997.
  for (size_t k = 0; k < gone.size(); ++k) {
    again.push_back(std::make_unique<Thing>());
    ObjectId stale = gone[gone.size() - 1 - k];
    // The low 32 bits of an id are the slot, so they match the stale id. The whole 64-bit ids must
    // still differ, which leaves the difference to the upper half.
    EXPECT_EQ(uint32_t(again.back()->id()), uint32_t(stale));
    EXPECT_NE(again.back()->id(), stale);
  }
  for (ObjectId id : gone) EXPECT_EQ(Object::lookup(id), nullptr);
  // Entries at multiples of three are null by now and are skipped; the survivors must still be
  // found under the ids they had before the reuse.
  for (size_t i = 0; i < things.size(); ++i)
    if (things[i]) {
      EXPECT_EQ(Object::lookup(ids[i]), things[i].get());
    }
  for (auto& t : again) EXPECT_EQ(Object::lookup(t->id()), t.get());
  EXPECT_EQ(Object::lookup(0), nullptr);
  EXPECT_EQ(Object::lookup(ObjectId(1) << 32 | 0x7ffffff0u), nullptr);  // past the end
}

TEST(SmallList, KeepsOrderAcrossTheMoveToTheHeapAndFreesWhatItOwns) {
  {
    SmallList<std::unique_ptr<Counted>, 3> l;
    for (int i = 0; i < 9; ++i) l.push_back(std::make_unique<Counted>(i));  // inline, then 6, then 12
    EXPECT_EQ(l.size(), 9u);
    EXPECT_EQ(Counted::live, 9);
    l.erase(l.begin());      // first
    l.erase(l.begin() + 3);  // middle (4)
    l.erase(l.end() - 1);    // last
    EXPECT_EQ(values(l), (std::vector<int>{1, 2, 3, 5, 6, 7}));
    EXPECT_EQ(Counted::live, 6);
    // Taking an element out, as a destroy does, leaves the rest in place.
    std::unique_ptr<Counted> taken = std::move(l[1]);
    // The slot holds a null pointer after the move, so erasing it destroys no Counted. Only taken
    // keeps the 2 alive.
    l.erase(l.begin() + 1);
    EXPECT_EQ(taken->v, 2);
    EXPECT_EQ(values(l), (std::vector<int>{1, 3, 5, 6, 7}));
  }
  EXPECT_EQ(Counted::live, 0);
}

TEST(SmallList, StaysInlineUpToItsSize) {
  SmallList<std::unique_ptr<Counted>, 3> l;
  for (int i = 0; i < 3; ++i) l.push_back(std::make_unique<Counted>(i));
  auto* self = reinterpret_cast<const char*>(&l);
  auto* first = reinterpret_cast<const char*>(&l[0]);
  // The first element's address lies within the bytes of the list object itself, which a heap
  // block's address would not.
  EXPECT_TRUE(first >= self && first < self + sizeof(l));
  l.clear();
  EXPECT_TRUE(l.empty());
  EXPECT_EQ(Counted::live, 0);
}

TEST(SmallPool, CellsAreAlignedAndDoNotOverlap) {
  struct Cell {
    void* p;
    size_t n;
  };
  std::vector<Cell> cells;
  // All 500 cells stay allocated until the end, so the pair check compares cells that are live at
  // the same time.
  for (size_t n : {1, 8, 24, 48, 120, 144, 184, 512, 513, 4000})
    for (int i = 0; i < 50; ++i) {
      void* p = SmallPool::allocate(n);
      // Sizes that are multiples of 16, such as 48, need 16-byte alignment; others, such as 24 or
      // 513, need only 8.
      EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % (n % 16 == 0 ? 16 : 8), 0u) << n;
      std::memset(p, 0xab, n);
      cells.push_back({p, n});
    }
  for (size_t i = 0; i < cells.size(); ++i)
    for (size_t j = i + 1; j < cells.size(); ++j) {
      auto a = reinterpret_cast<uintptr_t>(cells[i].p), b = reinterpret_cast<uintptr_t>(cells[j].p);
      // Two half-open ranges are apart when one ends at or before the other's start, so cells that
      // touch are accepted.
      EXPECT_TRUE(a + cells[i].n <= b || b + cells[j].n <= a) << cells[i].n << " / " << cells[j].n;
    }
  // Each cell goes back with the same size it was requested with.
  for (auto& c : cells) SmallPool::release(c.p, c.n);
}

}  // namespace
}  // namespace eng
