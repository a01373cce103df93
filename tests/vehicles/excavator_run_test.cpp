#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace {

namespace fs = std::filesystem;

// The --inspect dumps of a run's output, in order; log lines between them are skipped (a
// dump starts with "{" and ends with "}" alone on a line).
std::vector<eng::Json> dumpsIn(const std::string& text) {
  std::vector<eng::Json> out;
  std::istringstream in(text);
  std::string line, block;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!inside && line == "{") inside = true;
    if (inside) block += line + "\n";
    if (inside && line == "}") {
      out.push_back(eng::Json::parse(block, nullptr, false));
      block.clear();
      inside = false;
    }
  }
  return out;
}

// The program itself, headless, on level 2 (which starts in the excavator): the replay holds
// "Go" for 3 s by the mouse, then holds the boom lever near its lower end.
class ExcavatorRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = fs::temp_directory_path() / ("robodig-excavator-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "save");
    {
      std::ofstream r(dir / "run.jsonl");
      // Screen points are pixels from the bottom-left of the 1280 x 720 window: "Go" sits at
      // (1190, 90), the boom lever's lower end at (635, 50).
      r << R"({"frame": 3, "click": "Canvas/InstructionPanel/CloseButton"})"
        << "\n"
        << R"({"frame": 60, "pointer": "down", "x": 1190, "y": 90})"
        << "\n"
        << R"({"frame": 240, "pointer": "up", "x": 1190, "y": 90})"
        << "\n"
        << R"({"frame": 260, "pointer": "down", "x": 635, "y": 50})"
        << "\n"
        << R"({"frame": 420, "pointer": "up", "x": 635, "y": 50})"
        << "\n";
    }
    std::string cmd = std::string(ROBODIG_BINARY) + " --headless --fresh --no-sound --scene 3 --level 2" +
                      " --frames 430 --save-dir " + (dir / "save").string() + " --replay " +
                      (dir / "run.jsonl").string();
    for (const char* at : {"59:Tank", "240:Tank", "279:Elbow_T", "299:Elbow_T", "299:Sound", "299:SwapButton",
                           "299:ExcavatorPanel", "410:Elbow_T", "410:Sound", "425:Tank/ExcavatorControls"})
      cmd += std::string(" --inspect ") + at;
    cmd += " > " + (dir / "out.txt").string() + " 2>&1";
    status = std::system(cmd.c_str());
    std::ifstream in(dir / "out.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    output = text;
    std::istringstream s(text.substr(std::min(text.find('{'), text.size())));
    const char* keys[] = {
        "59:Tank",        "240:Tank",           "279:Elbow_T", "299:Elbow_T", "299:Sound",
        "299:SwapButton", "299:ExcavatorPanel", "410:Elbow_T", "410:Sound",   "425:ExcavatorControls"};
    for (const char* k : keys) {
      eng::Json j;
      s >> j;
      dumps[k] = j;
    }
  }
  static void TearDownTestSuite() { fs::remove_all(dir); }

  static float signedX(const eng::Json& dump) {
    return eng::signedAngle(dump["object"].value("rotation", eng::Json::array({0, 0, 0}))[0].get<float>());
  }

  static inline fs::path dir;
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
  fs::path dir = fs::temp_directory_path() / ("robodig-dig-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "save");
  {
    std::ofstream r(dir / "dig.jsonl");
    const char* lines[] = {R"({"frame": 3, "click": "Canvas/InstructionPanel/CloseButton"})",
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
    for (const char* l : lines) r << l << "\n";
  }
  std::string cmd = std::string(ROBODIG_BINARY) + " --headless --fresh --no-sound --scene 3 --level 2 --frames 810" +
                    " --save-dir " + (dir / "save").string() + " --replay " + (dir / "dig.jsonl").string() +
                    " --inspect 240:SnowObject --inspect 282:SnowObject --inspect 700:SnowObject" +
                    " --inspect 805:SnowParticle --inspect 805:SnowObject > " + (dir / "out.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << std::ifstream(dir / "out.txt").rdbuf();
  std::ifstream in(dir / "out.txt");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<eng::Json> d = dumpsIn(text);
  ASSERT_EQ(d.size(), 5u) << text;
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
  fs::remove_all(dir);
}

}  // namespace
