/*
 * Checks that animator controllers are read correctly from JSON, that mistakes are reported with
 * their file and place, and that bone rotations blend exactly as slerp does. Descriptions reach
 * the parser either as text handed straight to parse, or as files written under a temporary asset
 * root and loaded by name, directly or through an Animator's controller field. The asset root is
 * shared state, so tests that load files set it first, and the fixture puts it back afterwards.
 * The blend test builds its tracks in memory and needs no assets.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/reflect_json.h"
#include "tests/support/world_fixture.h"

namespace {
using namespace eng;

// The path is only a label: the text comes from the argument, and the name returns as the prefix
// of the messages compared in BadFilesNameThePlace.
Result<std::shared_ptr<AnimatorController>> parse(const std::string& text) {
  return AnimatorController::parse(Json::parse(text), "anim/bad.json");
}

TEST(AnimatorControllerParse, ReadsNamesGroupsAndTransitions) {
  auto r = parse(R"({
    "parameters": [{"name": "Fire", "type": "trigger"}, {"name": "Speed", "type": "float", "default": 2}],
    "layers": [{"defaultState": "Idle", "states": [
      {"name": "SwordCombo_L.slash2.5", "tag": "Attack1"},
      {"name": "Idle", "speed": 1.5, "speedParameter": "Speed", "loop": true},
      {"name": "Deep.Group.State", "group": "Deep.Group"}],
     "transitions": [{"from": "*", "to": "slash2.5", "conditions": [{"parameter": "Fire"}]},
                     {"from": "Idle", "to": "State", "exitTime": 0.5}]}]})");
  ASSERT_TRUE(r.ok()) << r.error();
  const AnimatorLayer& l = r.value()->layers[0];
  // The layer in the text has no name, so it gets this one.
  EXPECT_EQ(l.name, "Base Layer");
  // States are referred to by index: "Idle" is the second in the list, hence 1.
  EXPECT_EQ(l.defaultState, 1);
  // Without a group the short name starts after the first dot; cutting at the last one would leave
  // just "5". The third state names its group "Deep.Group", so there the whole group is removed
  // and "State" remains, not "Group.State".
  EXPECT_EQ(l.states[0].shortName, "slash2.5");
  EXPECT_EQ(l.states[2].shortName, "State");
  // Transitions stay in one list per layer, and these lists hold indexes into it. A "from" of "*"
  // puts index 0 in the any-state list, while "Idle" keeps index 1 for itself.
  EXPECT_EQ(l.anyStateTransitions, std::vector<int>{0});
  EXPECT_EQ(l.states[1].transitions, std::vector<int>{1});
  // The condition gives no mode; it follows from "Fire" being a trigger.
  EXPECT_EQ(l.transitions[0].conditions[0].mode, ConditionMode::Trigger);
  EXPECT_FLOAT_EQ(r.value()->parameters[1].defaultFloat, 2.f);
}

TEST(AnimatorControllerParse, BadFilesNameThePlace) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Each description holds one mistake, so that the expected message is the one reported. The A.S
  // and B.S case has an exit time for that reason: without it, the missing condition would be a
  // second mistake. "No single state" covers both a name that matches nothing, like 'T', and a
  // short name that matches two states.
  const Case cases[] = {
      {R"({"layers": []})", "anim/bad.json: /layers: a controller needs at least one layer"},
      {R"({"layer": []})", "anim/bad.json: /layer: unknown key 'layer'"},
      {R"({"parameters": [{"name": "A", "type": "double"}], "layers": [{"states": [{"name": "S"}]}]})",
       "anim/bad.json: /parameters/0/type: unknown type 'double' (float, int, bool, trigger)"},
      {R"({"parameters": [{"name": "A", "type": "bool"}, {"name": "A", "type": "int"}], "layers": [{"states": [{"name": "S"}]}]})",
       "anim/bad.json: /parameters/1/name: a second parameter named 'A'"},
      {R"({"layers": [{"states": [{"name": "S", "length": 0}]}]})",
       "anim/bad.json: /layers/0/states/0/length: the length must be above 0 seconds"},
      {R"({"layers": [{"states": [{"name": "S"}, {"name": "S"}]}]})",
       "anim/bad.json: /layers/0/states/1/name: a second state named 'S'"},
      {R"({"layers": [{"defaultState": "T", "states": [{"name": "S"}]}]})",
       "anim/bad.json: /layers/0/defaultState: no single state named 'T' in this layer"},
      {R"({"layers": [{"states": [{"name": "A.S"}, {"name": "B.S"}], "transitions": [{"from": "*", "to": "S", "exitTime": 1}]}]})",
       "anim/bad.json: /layers/0/transitions/0/to: no single state named 'S' in this layer"},
      {R"({"layers": [{"states": [{"name": "S"}], "transitions": [{"from": "S", "to": "S"}]}]})",
       "anim/bad.json: /layers/0/transitions/0: a transition needs a condition or an exit time"},
      {R"({"parameters": [{"name": "B", "type": "bool"}], "layers": [{"states": [{"name": "S"}],
          "transitions": [{"from": "S", "to": "S", "conditions": [{"parameter": "B", "mode": "greater", "value": 1}]}]}]})",
       "anim/bad.json: /layers/0/transitions/0/conditions/0/mode: mode 'greater' does not apply to parameter 'B'"},
      {R"({"parameters": [{"name": "I", "type": "int"}], "layers": [{"states": [{"name": "S"}],
          "transitions": [{"from": "S", "to": "S", "conditions": [{"parameter": "I", "mode": "equals"}]}]}]})",
       "anim/bad.json: /layers/0/transitions/0/conditions/0/value: missing (a number is needed)"},
      {R"({"layers": [{"states": [{"name": "S"}],
          "transitions": [{"from": "S", "to": "S", "conditions": [{"parameter": "Nope", "mode": "true"}]}]}]})",
       "anim/bad.json: /layers/0/transitions/0/conditions/0/parameter: no parameter named 'Nope'"},
      {R"({"parameters": [{"name": "I", "type": "int"}], "layers": [{"states": [{"name": "S", "scaleBy": "I"}]}]})",
       "anim/bad.json: /layers/0/states/0/scaleBy: parameter 'I' is not a float"},
      {R"({"layers": [{"states": [{"name": "S", "velocity": [0, 1]}]}]})",
       "anim/bad.json: /layers/0/states/0/velocity: expected a list of 3 numbers, found [0,1]"},
      {R"({"layers": [{"states": [{"name": "S", "bones": [{"path": "A", "keys": [{"time": 1}, {"time": 0.5}]}]}]}]})",
       "anim/bad.json: /layers/0/states/0/bones/0/keys/1/time: keyframe times must not decrease"},
      {R"({"layers": [{"weight": 2, "states": [{"name": "S"}]}]})",
       "anim/bad.json: /layers/0/weight: expected a weight in [0, 1]"},
  };
  for (const Case& c : cases) {
    auto r = parse(c.json);
    // Stops at the first description that parses, since there is no error to compare then; a wrong
    // message on the next line lets the remaining cases run.
    ASSERT_FALSE(r.ok()) << c.json;
    EXPECT_EQ(r.error(), c.message);
  }
}

struct ControllerFiles : eng::test::World {
  eng::test::TempDir tmp{"robodig-anim"};
  // Must stay below tmp: members are initialised in the order they are declared, and this one
  // reads tmp.
  std::string dir = tmp.string();
  void SetUp() override {
    std::filesystem::create_directories(dir + "/anim");
    // Names such as "anim/ok.json" are now looked up in the temporary folder.
    AssetLoaders::setRoot(dir);
  }
  // The root outlives the test, so it must not keep pointing at a temporary folder. TearDown also
  // runs when an ASSERT has ended the test early.
  void TearDown() override { AssetLoaders::setRoot(ROBODIG_SOURCE_ASSETS); }
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before the next line loads it. Its folder must already exist, which is why SetUp creates it.
  void write(const std::string& name, const std::string& text) { std::ofstream(dir + "/" + name) << text; }
};

TEST_F(ControllerFiles, AssetFieldLoadsThroughTheRegisteredLoader) {
  write("anim/ok.json", R"({"parameters": [{"name": "walk", "type": "bool"}],
                            "layers": [{"states": [{"name": "Idle"}]}]})");
  write("anim/broken.json", R"({"layers": [ )");
  auto& g = make("Soldier");
  auto* a = g.addComponent<Animator>();
  const TypeInfo* t = Registry::find("Animator");
  ASSERT_NE(t, nullptr);
  ReadContext ctx;
  Status s = readFields(*t, a, Json::parse(R"({"controller": "anim/ok.json", "applyRootMotion": false,
                                               "speed": 1.2, "cullingMode": "CullUpdateTransforms"})"),
                        ctx, "/objects/0/components/1");
  ASSERT_TRUE(s.ok()) << s.error();
  // No frame has been stepped: setting the field is enough to make the parameters and the starting
  // state available.
  EXPECT_TRUE(a->hasParameter("walk"));
  EXPECT_TRUE(a->currentState().isName("Idle"));
  EXPECT_EQ(a->cullingMode, AnimatorCullingMode::CullUpdateTransforms);
  EXPECT_FALSE(a->applyRootMotion);

  // Instantiated copies run their own state with the same controller.
  GameObject* copy = world.instantiate(g);
  Animator* ca = copy->get<Animator>();
  // The pointers are equal, so the controller is shared; the parameter values set below belong to
  // each Animator.
  EXPECT_EQ(ca->runtimeController(), a->runtimeController());
  a->setBool("walk", true);
  EXPECT_FALSE(ca->getBool("walk"));

  auto broken = AnimatorController::load("anim/broken.json");
  ASSERT_FALSE(broken.ok());
  // The text is 13 characters long, counting the space after the bracket, so column 14 is just
  // past its end.
  EXPECT_EQ(broken.error(), "anim/broken.json: line 1, column 14: unexpected end of the text; expected a value");
  // A number past a double is refused where it stands, not kept as infinity or thrown.
  write("anim/huge.json", "{\"layers\": [{\"states\": [{\"name\": \"Idle\", \"length\": 1e400}]}]}");
  // Column 52 is the first digit of 1e400, not the start of its key.
  EXPECT_EQ(AnimatorController::load("anim/huge.json").error(),
            "anim/huge.json: line 1, column 52: number out of range");
  EXPECT_FALSE(AnimatorController::load("anim/none.json").ok());
  EXPECT_FALSE(AnimatorController::load("../secret.json").ok());
}

TEST(ShippedControllers, EveryControllerLoads) {
  // This test has no fixture, so it sets the root itself instead of relying on what ran before.
  AssetLoaders::setRoot(ROBODIG_SOURCE_ASSETS);
  int n = 0;
  for (auto& e : std::filesystem::directory_iterator(std::string(ROBODIG_SOURCE_ASSETS) + "/anim")) {
    if (e.path().extension() != ".json") continue;
    auto r = AnimatorController::load("anim/" + e.path().filename().string());
    EXPECT_TRUE(r.ok()) << r.error();
    ++n;
  }
  // Without this, a folder holding no .json files would pass with nothing loaded.
  EXPECT_GT(n, 0);
}

}  // namespace

namespace {
using namespace eng;

// A bone's blend between two keys must be slerp's exact answer (the replays of recorded fights
// depend on every bit of a pose), also across the short way round, for keys so close that the
// blend is linear, and after a key's rotation is changed in place.
TEST(BoneTrackBlend, IsSlerpBitForBit) {
  // Arrays let EXPECT_EQ compare all four components without a tolerance.
  auto bits = [](Quat q) { return std::array<float, 4>{q.w, q.x, q.y, q.z}; };
  const Quat a = glm::normalize(Quat(0.9f, 0.1f, -0.3f, 0.2f));
  // For "the long way round" the dot product with a is negative (-0.72 + 0.03 - 0.12 + 0.02 =
  // -0.79 before normalising), so slerp has to flip one end to take the shorter arc. "apart" has a
  // positive one and needs no flip.
  const struct {
    const char* name;
    Quat from, to;
  } cases[] = {
      {"apart", a, glm::normalize(Quat(0.2f, 0.7f, 0.1f, -0.6f))},
      {"the long way round", a, glm::normalize(Quat(-0.8f, 0.3f, 0.4f, 0.1f))},
      {"nearly equal", a, glm::normalize(a + Quat(0, 1e-5f, 0, 0))},
      {"equal", a, a},
  };
  for (const auto& c : cases) {
    BoneTrack track;
    track.keys = {BoneKey{0, false, Vec3(0), c.from}, BoneKey{1, false, Vec3(0), c.to}};
    // 1.2 lies past the second key: the blend must carry on as slerp does, not stop at the key.
    for (float t : {0.f, 0.013f, 0.5f, 0.77f, 1.f, 1.2f})
      EXPECT_EQ(bits(track.rotationBetween(0, t)), bits(slerp(c.from, c.to, t))) << c.name << " at " << t;
    // The track has already blended these two keys, so anything it kept from the old rotation
    // would show here. In the "apart" case a stale result would be a pose half way to c.to instead
    // of c.from.
    track.keys[1].rotation = c.from;
    EXPECT_EQ(bits(track.rotationBetween(0, 0.5f)), bits(slerp(c.from, c.from, 0.5f))) << c.name << ", key changed";
  }
}

}  // namespace
