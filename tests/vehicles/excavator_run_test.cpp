#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace {

namespace fs = std::filesystem;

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

}  // namespace
