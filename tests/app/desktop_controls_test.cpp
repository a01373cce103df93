// The desktop player's controls through the program and real input: the left mouse button
// fires what each form holds, the touch controls stay hidden until the screen is touched and
// the key-hint strip takes their place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

using eng::Json;

// The mouse closes the mission panel at frame 3 (the level's own close button sits there).
const std::vector<std::string> kClosePanel = {R"({"frame": 3, "pointer": "down", "x": 640, "y": 190})",
                                              R"({"frame": 4, "pointer": "up", "x": 640, "y": 190})"};

std::vector<std::string> with(std::vector<std::string> lines, const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

const Json& component(const eng::test::ProgramRun& r, size_t i) {
  static const Json none;
  return i < r.dumps.size() ? r.dumps[i]["component"] : none;
}

TEST(DesktopControls, TheLeftMouseButtonFiresTheHeldWeaponInEveryForm) {
  struct Case {
    const char* name;
    std::string args;  // level and the two inspections: before and after 100 frames of fire
    std::vector<std::string> replay;
    const char* count;  // the ammunition field that must go down
  };
  const std::vector<std::string> fire = {R"({"frame": 200, "key": "Mouse0", "down": true})",
                                         R"({"frame": 300, "key": "Mouse0", "down": false})"};
  const Case cases[] = {
      {"excavator", "--level 2 --inspect 199:GunMount/BulletCS --inspect 300:GunMount/BulletCS",
       with(kClosePanel, fire), "bulletCount"},
      {"robot after the swap key",
       "--level 2 --inspect 199:RobotLauncher/GunShooter --inspect 199:Bullet/WeaponLauncher "
       "--inspect 300:Bullet/WeaponLauncher",
       with(kClosePanel,
            with({R"({"frame": 20, "key": "T", "down": true})", R"({"frame": 22, "key": "T", "down": false})"}, fire)),
       "Ammo"},
      {"jet", "--level 7 --inspect 199:Bullet/WeaponLauncher --inspect 300:Bullet/WeaponLauncher",
       with({R"({"frame": 3, "click": "Canvas/InstructionPanel/CloseButton"})"}, fire), "Ammo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = eng::test::runGame("--scene 3 " + c.args, c.replay);
    ASSERT_EQ(r.status, 0) << r.output;
    const size_t before = r.dumps.size() == 3 ? 1 : 0;
    if (before == 1) {
      EXPECT_EQ(component(r, 0)["CurrentGun"], 1) << "the robot holds the minigun";
    }
    const Json& a = component(r, before);
    const Json& b = component(r, before + 1);
    ASSERT_TRUE(a.contains(c.count) && b.contains(c.count)) << r.output;
    EXPECT_LT(b[c.count].get<int>(), a[c.count].get<int>()) << "100 frames of the left mouse button fired";
  }
}

// What the excavator's touch panel and the key-hint strip show: hidden and shown after the
// mouse, a finger, a key; the hint key turns the strip off.
TEST(DesktopControls, TouchControlsShowOnlyOnceTheScreenIsTouched) {
  const std::vector<std::string> replay = with(
      kClosePanel, {R"({"frame": 40, "pointer": "down", "x": 300, "y": 400, "touch": true})",
                    R"({"frame": 41, "pointer": "up", "x": 300, "y": 400, "touch": true})",
                    R"({"frame": 60, "key": "W", "down": true})", R"({"frame": 61, "key": "W", "down": false})",
                    R"({"frame": 80, "key": "F1", "down": true})", R"({"frame": 81, "key": "F1", "down": false})"});
  std::string args = "--scene 3 --level 2";
  for (const char* f : {"30", "50", "70", "90"})
    args += std::string(" --inspect ") + f + ":ExcavatorPanel/CanvasGroup --inspect " + f + ":KeyHintStrip";
  auto r = eng::test::runGame(args, replay);
  ASSERT_EQ(r.status, 0) << r.output;
  ASSERT_EQ(r.dumps.size(), 8u) << r.output;
  struct Want {
    float alpha;
    bool strip;
  } const want[] = {{0, true}, {1, false}, {0, true}, {0, false}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE("inspection " + std::to_string(i));
    EXPECT_EQ(component(r, 2 * i)["alpha"].get<float>(), want[i].alpha);
    EXPECT_EQ(component(r, 2 * i)["blocksRaycasts"].get<bool>(), want[i].alpha > 0) << "hidden lets clicks through";
    EXPECT_EQ(r.dumps[2 * i + 1]["object"].value("active", true), want[i].strip);
  }

  // A phone shows them from the start, and no strip.
  auto phone =
      eng::test::runGame("--scene 3 --level 2 --platform android --inspect 30:ExcavatorPanel/CanvasGroup", kClosePanel);
  ASSERT_EQ(phone.status, 0) << phone.output;
  ASSERT_EQ(phone.dumps.size(), 1u);
  EXPECT_EQ(component(phone, 0)["alpha"].get<float>(), 1.f);
}

// A two-frame Space press on level 1 makes the robot jump whatever frame it falls on: at 60
// frames a second and 50 fixed steps one frame in six runs no step, and a press there was
// lost. Six frames in a row meet every phase; the others are where players saw it.
TEST(DesktopControls, EveryJumpPressOnLevelOneJumps) {
  for (int frame : {150, 151, 152, 153, 154, 155, 170, 190, 200, 210, 230, 250, 280, 320}) {
    SCOPED_TRACE("Space at frame " + std::to_string(frame));
    auto r = eng::test::runGame(
        "--scene 3 --level 1 --inspect " + std::to_string(frame - 1) + ":Player/HeroCtrl --inspect " +
            std::to_string(frame + 12) + ":Player/HeroCtrl",
        with(kClosePanel, {R"({"frame": )" + std::to_string(frame) + R"(, "key": "Space", "down": true})",
                           R"({"frame": )" + std::to_string(frame + 2) + R"(, "key": "Space", "down": false})"}));
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_EQ(r.dumps.size(), 2u);
    EXPECT_TRUE(component(r, 0)["grounded"].get<bool>());
    EXPECT_FALSE(component(r, 1)["grounded"].get<bool>()) << "in the air 12 frames after the press";
  }
}

// The swap key turns the excavator into the robot and back, as its on-screen button does.
TEST(DesktopControls, TheSwapKeyTurnsEitherWay) {
  auto r = eng::test::runGame(
      "--scene 3 --level 2 --inspect 15:Tank --inspect 190:Tank --inspect 190:Player --inspect 400:Tank",
      with(kClosePanel,
           {R"({"frame": 20, "key": "T", "down": true})", R"({"frame": 21, "key": "T", "down": false})",
            R"({"frame": 200, "key": "T", "down": true})", R"({"frame": 201, "key": "T", "down": false})"}));
  ASSERT_EQ(r.status, 0) << r.output;
  ASSERT_EQ(r.dumps.size(), 4u) << r.output;
  auto active = [&](size_t i) { return r.dumps[i]["object"].value("active", true); };
  auto tagged = [&](size_t i) { return r.dumps[i]["object"].value("tag", ""); };
  EXPECT_TRUE(active(0)) << "level 2 starts in the excavator";
  EXPECT_FALSE(active(1)) << "T: the robot";
  EXPECT_EQ(tagged(2), "Player");
  EXPECT_TRUE(active(3)) << "T again: the excavator";
}

}  // namespace
