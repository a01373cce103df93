#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/instance_lights.h"

namespace eng {
namespace {

std::vector<int> decode(Vec2 list) {
  std::vector<int> out;
  for (int slot = 0; slot < int(list.y); ++slot) out.push_back(InstanceLights::index(list, slot));
  return out;
}

// An object carries exactly the lamps whose light can fall on it: a lamp's light is nothing
// at its range, so one whose range stops short of the object's bounding sphere is left out
// and one that reaches a centimetre into it is kept, in the view's order.
TEST(InstanceLights, AnObjectCarriesTheLampsWhoseRangeReachesItsBound) {
  const Vec4 lamps[] = {
      {0, 0, 0, 5},    // 0: around the origin
      {20, 0, 0, 5},   // 1: far along x
      {0, 0, 9, 5},    // 2: 9 m along z
      {0, 30, 0, 40},  // 3: high but long-reaching
  };
  struct Case {
    const char* what;
    Vec3 centre;
    float radius;
    std::vector<int> expected;
  } cases[] = {
      {"at the origin", {0, 0, 0}, 1, {0, 3}},
      {"sphere just reaching lamp 2", {0, 0, 3.01f}, 1, {0, 2, 3}},
      {"sphere stopping at lamp 2's range", {0, 0, 3}, 1, {0, 3}},
      {"far from all but the long one", {60, 0, 0}, 1, {}},
      {"large sphere takes all", {10, 0, 0}, 30, {0, 1, 2, 3}},
      {"beside lamp 1", {24, 0, 0}, 0.5f, {1, 3}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(decode(InstanceLights::reaching(lamps, 4, c.centre, c.radius)), c.expected) << c.what;
  EXPECT_EQ(decode(InstanceLights::reaching(lamps, 0, {0, 0, 0}, 100)), std::vector<int>{}) << "no lamps";
}

// Every index of a full list survives the packing into one float, for both forms.
TEST(InstanceLights, AFullListOfEightLampsKeepsEveryIndex) {
  Vec4 lamps[9];
  for (int i = 0; i < 9; ++i) lamps[i] = Vec4(float(i), 0, 0, 100);
  const std::vector<int> eight = {0, 1, 2, 3, 4, 5, 6, 7};
  EXPECT_EQ(decode(InstanceLights::reaching(lamps, 9, {0, 0, 0}, 1)), eight) << "a ninth lamp is not read";
  EXPECT_EQ(decode(InstanceLights::all(8)), eight);
  EXPECT_EQ(decode(InstanceLights::all(12)), eight);
  EXPECT_EQ(decode(InstanceLights::all(0)), std::vector<int>{});
  // Every second lamp out of reach: the kept ones are packed without gaps.
  for (int i = 1; i < 8; i += 2) lamps[i] = Vec4(1000, 0, 0, 1);
  EXPECT_EQ(decode(InstanceLights::reaching(lamps, 8, {0, 0, 0}, 1)), (std::vector<int>{0, 2, 4, 6}));
}

}  // namespace
}  // namespace eng
