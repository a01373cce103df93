/*
 * Drives small screen helpers in a stepped world and reads back what they leave on text, textures,
 * transforms, the cursor and the active scene. The overlay and scaling tests assemble their
 * objects while inactive, activate them, then step before looking, so a check placed ahead of the
 * step would see the old state. Screen size, cursor state and GlobalEngine::currentScene are
 * reached statically rather than through the world, so a value set by one test can carry into the
 * next.
 */
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/kit/tween.h"
#include "engine/services/cursor.h"
#include "engine/services/screen.h"
#include "engine/ui/gui_text.h"
#include "engine/ui/gui_texture.h"
#include "shell/button_effect.h"
#include "shell/easy_framerate_counter.h"
#include "shell/gui_scale.h"
#include "shell/hide_mouse.h"
#include "shell/load_main_menu.h"
#include "shell/load_scene.h"
#include "state/global_engine.h"
#include "tests/shell/shell_fixture.h"

namespace game {
namespace {

using Helpers = test::Shell;

struct Overlay {
  EasyFramerateCounter* counter;
  eng::GUIText* text;
};
Overlay makeOverlay(eng::World& w, bool pc, bool quality) {
  eng::GameObject& go = w.create("Diagnostics");
  // Inactive until every field is set, so that the counter has its text target, key and block
  // switches when it is activated.
  go.setActive(false);
  Overlay o{go.addComponent<EasyFramerateCounter>(), go.addComponent<eng::GUIText>()};
  o.counter->PcSpecs = pc;
  o.counter->QualitySpecs = quality;
  o.counter->keyCode = eng::Key::F3;
  o.counter->FramerateCounterText = o.text;
  go.setActive(true);
  return o;
}

// Gives the number after the colour tag, or -1 when there is no FPS block. In "FPS:
// <color=#00ff00ff>60" the search for '>' starts at the match, and stoi reads 60 and stops at the
// first non-digit.
int shownFps(const std::string& t) {
  size_t at = t.find("FPS: <color=");
  return at == std::string::npos ? -1 : std::stoi(t.substr(t.find('>', at) + 1));
}

TEST_F(Helpers, FrameRateOverlayBlocksColoursAndToggle) {
  Overlay bare = makeOverlay(world, false, false);
  Overlay quality = makeOverlay(world, false, true);
  Overlay full = makeOverlay(world, true, true);
  step(300);  // the smoothed figure settles
  // rfind with position 0 can match only at the start, so this is a prefix test: with both
  // switches off nothing precedes the FPS block.
  EXPECT_EQ(bare.text->text.rfind("FPS: <color=", 0), 0u) << bare.text->text;
  EXPECT_EQ(quality.text->text.rfind("\n\nQuality Settings: ", 0), 0u) << quality.text->text;
  EXPECT_NE(quality.text->text.find("\nDisplay: " + eng::Screen::currentResolutionText() + "\n\nFPS: "),
            std::string::npos);
  EXPECT_EQ(full.text->text.rfind("CPU: ", 0), 0u);
  EXPECT_NE(full.text->text.find(" cores \nRAM: "), std::string::npos);
  EXPECT_NE(full.text->text.find(" VRAM :"), std::string::npos);

  const int fps = shownFps(bare.text->text);
  // Also rejects the -1 of a missing figure before the targets are derived from it.
  ASSERT_GT(fps, 30);
  struct Case {
    float target;
    const char* colour;
  };
  // Targets are set around the measured figure: at 60 shown, a target of 61 gives red, 60 yellow
  // and 59 green.
  for (Case c : {Case{float(fps + 1), "<color=#ff0000ff>"}, Case{float(fps), "<color=#ffff00ff>"},
                 Case{float(fps - 1), "<color=#00ff00ff>"}}) {
    bare.counter->targetFrameRate = c.target;
    step();
    // The colour proves something only if the figure has not moved; a drift of one would turn one
    // case into its neighbour.
    ASSERT_EQ(shownFps(bare.text->text), fps);
    EXPECT_NE(bare.text->text.find(c.colour), std::string::npos) << "target " << c.target;
  }

  tapKey(eng::Key::F3);
  step();
  EXPECT_FALSE(bare.counter->visible);
  EXPECT_TRUE(bare.text->text.empty());
  step(5);
  EXPECT_TRUE(bare.text->text.empty());
  // Held for one step and then released: the overlay must still be visible afterwards, so one
  // press counts as one toggle.
  world.input().buttonDown("Diagnostics");  // the control of the bindings toggles it too
  step();
  world.input().buttonUp("Diagnostics");
  step(2);
  EXPECT_TRUE(bare.counter->visible);
  EXPECT_FALSE(bare.text->text.empty());
}

// Across the width everything scales by width / 800, down the height by height / 480; the
// font follows the width factor only (rounded down).
TEST_F(Helpers, GuiScaleFitsLegacyElementsLaidOutFor800By480) {
  struct Case {
    int w, h;
    float sx, sy;
    int font;
  };
  // At 1280 x 720 the factors are 1280 / 800 = 1.6 and 720 / 480 = 1.5, and font 15 becomes 24. At
  // 1000 wide, 15 * 1.25 = 18.75 is cut to 18; at 800 x 960 the font stays 15 although the height
  // doubles.
  const Case cases[] = {
      {1600, 960, 2, 2, 30}, {1280, 720, 1.6f, 1.5f, 24}, {800, 960, 1, 2, 15}, {1000, 480, 1.25f, 1, 18}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.w << " x " << k.h);
    eng::Screen::set(k.w, k.h);
    eng::GameObject& root = world.create("Hud");
    root.setActive(false);
    root.addComponent<GuiScale>();
    auto* tex = world.create("Icon", &root.transform()).addComponent<eng::GUITexture>();
    tex->pixelInset = {10, 20, 64, 32};
    auto* txt = world.create("Label", &root.transform()).addComponent<eng::GUIText>();
    txt->pixelOffset = {5, -7};
    txt->fontSize = 15;
    // Activated last, so the scaling finds both children with their unscaled values.
    root.setActive(true);
    step();
    EXPECT_FLOAT_EQ(tex->pixelInset.x, 10 * k.sx);
    EXPECT_FLOAT_EQ(tex->pixelInset.y, 20 * k.sy);
    EXPECT_FLOAT_EQ(tex->pixelInset.width, 64 * k.sx);
    EXPECT_FLOAT_EQ(tex->pixelInset.height, 32 * k.sy);
    EXPECT_FLOAT_EQ(txt->pixelOffset.x, 5 * k.sx);
    EXPECT_FLOAT_EQ(txt->pixelOffset.y, -7 * k.sy);
    EXPECT_EQ(txt->fontSize, k.font);
    EXPECT_EQ(root.get<GuiScale>()->lastFontSize(), k.font);
    world.destroyImmediate(root);
  }
}

TEST_F(Helpers, CursorHidingAndButtonWobble) {
  world.create("Mouse").addComponent<HideMouse>();
  auto& b = world.create("Button");
  b.addComponent<ButtonEffect>();
  step();
  EXPECT_FALSE(eng::Cursor::visible());
  EXPECT_EQ(eng::Cursor::lockState(), eng::CursorLockMode::Locked);
  // The test adds no tween itself; ButtonEffect must have put it on the button by now.
  auto* tw = b.get<eng::Tween>();
  ASSERT_NE(tw, nullptr);
  EXPECT_FLOAT_EQ(tw->toAngle, -5);
  EXPECT_FLOAT_EQ(tw->speed, 45);
  EXPECT_EQ(tw->loop, eng::TweenLoop::PingPong);
  // Starts with the bounds reversed, so the first sample replaces both.
  float lo = 360, hi = -360;
  for (int i = 0; i < 120; ++i) {
    step();
    // A reading such as 355 has to count as -5, or the low end of the swing would never show up in
    // the minimum.
    float z = eng::signedAngle(b.transform().localEulerAngles().z);
    lo = std::min(lo, z), hi = std::max(hi, z);
  }
  // Angles are sampled once a step and can miss the exact turning point, hence the half degree of
  // tolerance.
  EXPECT_NEAR(lo, -5, 0.5f);
  EXPECT_NEAR(hi, 5, 0.5f);
}

TEST_F(Helpers, LoadersOpenTheMainMenuByNameAndLevelScenesOnlyForOneToFour) {
  loadScene(0);
  world.create("Loader").addComponent<LoadScene>();
  step(2);
  EXPECT_EQ(activeScene(), 1);
  // Relies on currentScene still being 0 here.
  world.create("Loader").addComponent<LoadMainMenu>();
  step(2);
  EXPECT_EQ(activeScene(), 1) << "currentScene 0 loads nothing";
  GlobalEngine::currentScene = 3;
  world.create("Loader").addComponent<LoadMainMenu>();
  step(2);
  // The game ships no "Level3" scene: the loader asks for it by name, which is refused.
  EXPECT_TRUE(logged("SceneManager: no scene named \"Level3\" in the build list"));
  EXPECT_EQ(activeScene(), 1);
  // Put back because the value is static and would outlive this test's world.
  GlobalEngine::currentScene = 0;
}

}  // namespace
}  // namespace game
