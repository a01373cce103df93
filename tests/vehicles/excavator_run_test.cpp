#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "tests/support/program_run.h"

namespace {

// The program itself, headless, on level 2 (which starts in the excavator): the replay holds
// "Go" for 3 s by a finger, then holds the boom lever near its lower end (the on-screen
// controls are touch controls: the mouse or a key hides them on a desktop).
class ExcavatorRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Screen points are pixels from the bottom-left of the 1280 x 720 window: "Go" sits at
    // (1190, 90), the boom lever's lower end at (635, 50).
    std::string args = "--scene 3 --level 2 --frames 430";
    const char* at[] = {
        "59:Tank",        "240:Tank",           "279:Elbow_T", "299:Elbow_T", "299:Sound",
        "299:SwapButton", "299:ExcavatorPanel", "410:Elbow_T", "410:Sound",   "425:Tank/ExcavatorControls"};
    for (const char* a : at) args += std::string(" --inspect ") + a;
    auto run = eng::test::runGame(args, {R"({"frame": 3, "click": "Canvas/InstructionPanel/CloseButton"})",
                                         R"({"frame": 60, "pointer": "down", "x": 1190, "y": 90, "touch": true})",
                                         R"({"frame": 240, "pointer": "up", "x": 1190, "y": 90, "touch": true})",
                                         R"({"frame": 260, "pointer": "down", "x": 635, "y": 50, "touch": true})",
                                         R"({"frame": 420, "pointer": "up", "x": 635, "y": 50, "touch": true})"});
    status = run.status;
    output = run.output;
    // By the key it was asked for, the component dump by its component's name.
    const char* keys[] = {
        "59:Tank",        "240:Tank",           "279:Elbow_T", "299:Elbow_T", "299:Sound",
        "299:SwapButton", "299:ExcavatorPanel", "410:Elbow_T", "410:Sound",   "425:ExcavatorControls"};
    for (size_t i = 0; i < std::size(keys) && i < run.dumps.size(); ++i) dumps[keys[i]] = run.dumps[i];
  }
  static float signedX(const eng::Json& dump) {
    return eng::signedAngle(dump["object"].value("rotation", eng::Json::array({0, 0, 0}))[0].get<float>());
  }

  static inline int status = -1;
  static inline std::string output;
  static inline std::map<std::string, eng::Json> dumps;
};

TEST_F(ExcavatorRun, HoldingGoForThreeSecondsDrivesSeveralMetresForward) {
  ASSERT_EQ(status, 0) << output;
  const eng::Json& a = dumps["59:Tank"]["object"];
  const eng::Json& b = dumps["240:Tank"]["object"];
  float dz = b["position"][2].get<float>() - a["position"][2].get<float>();
  float dx = b["position"][0].get<float>() - a["position"][0].get<float>();
  EXPECT_GT(dz, 6.f) << "forward along the machine's own heading";
  EXPECT_LT(std::abs(dx), 0.5f) << "and straight";
  EXPECT_NEAR(b["position"][1].get<float>(), a["position"][1].get<float>(), 0.1f) << "on its tracks, not sinking";
  EXPECT_EQ(dumps["59:Tank"]["process"]["Application"]["targetFrameRate"], 60) << "the gameplay scene asks for 60";
}

TEST_F(ExcavatorRun, HoldingTheBoomLeverTurnsItsJointByTheStepPerFrameUntilTheLimit) {
  ASSERT_EQ(status, 0) << output;
  EXPECT_NEAR(signedX(dumps["299:Elbow_T"]) - signedX(dumps["279:Elbow_T"]), 20 * 0.3f, 0.02f);
  EXPECT_EQ(dumps["299:Sound"]["object"].value("active", true), true) << "the movement sound plays while it moves";
  // maxElbow is -16: the boom stops within one step past it and the sound goes.
  float last = signedX(dumps["410:Elbow_T"]);
  EXPECT_GE(last, -16.f);
  EXPECT_LT(last, -16.f + 0.3f + 1e-3f);
  EXPECT_EQ(dumps["410:Sound"]["object"].value("active", true), false);
  EXPECT_NEAR(dumps["425:ExcavatorControls"]["component"]["angle"].get<float>(), last, 1e-3f);
  EXPECT_EQ(dumps["425:ExcavatorControls"]["process"]["GameManager"]["Exc_Elbow"], false) << "released";
}

// The swap itself belongs to the transformation controller; here only that its button and
// the lever panel are on screen while the excavator is in use.
TEST_F(ExcavatorRun, TheSwapButtonAndTheLeversAreOnScreenInTheExcavator) {
  ASSERT_EQ(status, 0) << output;
  EXPECT_EQ(dumps["299:SwapButton"]["object"].value("active", true), true);
  EXPECT_EQ(dumps["299:ExcavatorPanel"]["object"].value("active", true), true);
}

// The whole bucket round on level 2 by keys only: turn to the snow heap, lower the boom, curl
// the bucket inside it (a load), lift, swing to the skip and tip the bucket (the load goes).
// Every step is a per-frame lever step, so the frames are exact.
TEST(ExcavatorKeys, ABucketRoundFromHeapToSkipByKeys) {
  std::vector<std::string> lines = {
      R"({"frame": 3, "click": "Canvas/InstructionPanel/CloseButton"})",
      R"({"frame": 10, "key": "J", "down": true, "note": "turn left 64 degrees"})",
      R"({"frame": 170, "key": "J", "down": false})",
      R"({"frame": 175, "key": "K", "down": true, "note": "boom down to its limit"})",
      R"({"frame": 245, "key": "K", "down": false})",
      R"({"frame": 250, "key": "N", "down": true, "note": "curl the bucket in the heap"})",
      R"({"frame": 280, "key": "N", "down": false})",
      R"({"frame": 285, "key": "I", "down": true})",
      R"({"frame": 345, "key": "I", "down": false})",
      R"({"frame": 350, "key": "L", "down": true, "note": "swing right 120 degrees"})",
      R"({"frame": 650, "key": "L", "down": false})",
      R"({"frame": 655, "key": "K", "down": true})",
      R"({"frame": 685, "key": "K", "down": false})",
      R"({"frame": 725, "key": "M", "down": true, "note": "tip it over the skip"})",
      R"({"frame": 800, "key": "M", "down": false})"};
  const auto run = eng::test::runGame(
      "--scene 3 --level 2 --frames 810 --inspect 240:SnowObject --inspect "
      "282:SnowObject --inspect 700:SnowObject --inspect 805:SnowParticle "
      "--inspect 805:SnowObject",
      lines);
  ASSERT_EQ(run.status, 0) << run.output;
  const std::vector<eng::Json>& d = run.dumps;
  ASSERT_EQ(d.size(), 5u) << run.output;
  auto shown = [](const eng::Json& j) { return j["object"].value("active", true); };
  auto gm = [](const eng::Json& j, const char* f) { return j["process"]["GameManager"][f].get<bool>(); };
  EXPECT_FALSE(shown(d[0]));
  EXPECT_FALSE(gm(d[0], "inHand")) << "lowering the boom into the heap is not yet a load";
  EXPECT_TRUE(shown(d[1]));
  EXPECT_TRUE(gm(d[1], "inHand"));
  EXPECT_TRUE(gm(d[2], "At_location")) << "over the skip";
  EXPECT_TRUE(shown(d[2])) << "still carried";
  EXPECT_TRUE(shown(d[3])) << "emptying";
  EXPECT_FALSE(shown(d[4]));
  EXPECT_FALSE(gm(d[4], "inHand"));
  EXPECT_TRUE(gm(d[4], "Exc_Down"));
}

}  // namespace
