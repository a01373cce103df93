// The route check of --validate: a route without points, or with an entry that names no
// point of its file, is reported with the file and the JSON place; good routes, prefab
// instances and route-free files pass.
#include "enemies/patrol_route_check.h"

#include <gtest/gtest.h>

namespace game {
namespace {

struct Case {
  const char* text;
  std::vector<std::string> errors;
};
class RouteCheck : public ::testing::TestWithParam<Case> {};

TEST_P(RouteCheck, NamesTheFileAndThePlace) {
  EXPECT_EQ(checkPatrolRoutesIn(GetParam().text, "scenes/yard.json"), GetParam().errors);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RouteCheck,
    ::testing::Values(
        Case{
            R"({"name":"s","objects":[{"name":"Route","components":[{"type":"PatrolRoute","patrolPoints":["#a/PatrolPoint","#b"]}],
             "children":[{"id":"a","components":[{"type":"PatrolPoint"}]},{"id":"b","components":[{"type":"PatrolPoint"}]}]}]})",
            {}},
        Case{R"({"name":"s","objects":[{"name":"Cam"},{"name":"Route","components":[{"type":"PatrolRoute"}]},
             {"name":"Ring","components":[{"type":"PatrolRoute","patrolPoints":[]}]}]})",
             {"scenes/yard.json: /objects/1/components/0: patrol route 'Route' has no points",
              "scenes/yard.json: /objects/2/components/0: patrol route 'Ring' has no points"}},
        Case{R"({"name":"s","objects":[{"name":"Yard","children":[{"name":"Loop","components":[{"type":"Waypoint"},
             {"type":"PatrolRoute","patrolPoints":["#a/PatrolPoint","#gone/PatrolPoint","#cam"]}]},
             {"id":"a","components":[{"type":"PatrolPoint"}]},{"id":"cam","components":[]}]}]})",
             {"scenes/yard.json: /objects/0/children/0/components/1/patrolPoints/1: point 1 of patrol route 'Loop' "
              "(#gone/PatrolPoint) names no patrol point of this file",
              "scenes/yard.json: /objects/0/children/0/components/1/patrolPoints/2: point 2 of patrol route 'Loop' "
              "(#cam) names no patrol point of this file"}},
        // A prefab file: one root object; a point may be a prefab instance of a marker.
        Case{
            R"({"name":"Level","children":[{"name":"R","components":[{"type":"PatrolRoute","patrolPoints":["#m",null]}]},
             {"id":"m","prefab":"prefabs/marker.json"}]})",
            {"scenes/yard.json: /children/0/components/0/patrolPoints/1: point 1 of patrol route 'R' (null) names no "
             "patrol point of this file"}}));

}  // namespace
}  // namespace game
