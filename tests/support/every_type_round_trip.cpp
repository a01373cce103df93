// Linked into every test binary: each one checks that every component type registered in it
// survives a write and a read of its described fields (what a scene save and reload, or an
// instantiate, relies on). A binary that links the whole game covers every game type, with
// no list of names to keep up.
#include <gtest/gtest.h>

#include "engine/core/round_trip.h"
#include "tests/support/world_fixture.h"

namespace eng::test {
namespace {

using RegisteredTypes = World;

TEST_F(RegisteredTypes, EveryComponentTypeSurvivesAWriteAndARead) {
  EXPECT_NE(Registry::find("Transform"), nullptr) << "the registry is empty";
  for (const std::string& failure : checkRoundTripAll()) ADD_FAILURE() << failure;
}

}  // namespace
}  // namespace eng::test
