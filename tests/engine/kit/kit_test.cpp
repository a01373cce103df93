/*
 * Steps a test world through the kit's screen fader, tween, minimap and touch controls and checks
 * the numbers they produce. A step is 1/60 s, so frame counts stand for exact times and distances.
 * GUI rectangles measure y down from the top of a 1280 x 720 screen, whereas Input points measure
 * it up from the bottom, which is why several checks flip y.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/kit/minimap.h"
#include "engine/kit/minimap_marker.h"
#include "engine/kit/screen_fader.h"
#include "engine/kit/touch_controller.h"
#include "engine/kit/tween.h"
#include "engine/services/screen.h"
#include "engine/ui/gui.h"
#include "tests/support/world_fixture.h"

namespace {

using Kit = eng::test::World;
using Kind = eng::GuiCommand::Kind;

TEST_F(Kit, FaderRunsOnRealTimeWhileTheGameIsFrozen) {
  world.time().timeScale = 0;
  auto& fader = eng::ScreenFader::of(world);
  EXPECT_FLOAT_EQ(fader.alpha(), 0);
  fader.fadeIn(1);
  // Thirty frames are 0.5 s, half of the one-second fade, even though scaled time stands still.
  step(30);
  EXPECT_NEAR(fader.alpha(), 0.5f, 1e-3);
  auto rects = eng::Gui::of(world).commandsOf(Kind::Rect);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].rect, (eng::Rect{0, 0, 1280, 720}));
  EXPECT_NEAR(rects[0].color.a, 0.5f, 1e-3);
  // One frame more than the fade needs, so rounding in the summed frame times cannot leave it just
  // short of 1.
  step(31);
  EXPECT_FLOAT_EQ(fader.alpha(), 1);
  EXPECT_FALSE(fader.isFading());

  fader.fadeOut(0.5f);
  step(15);
  EXPECT_NEAR(fader.alpha(), 0.5f, 1e-3);
  step(16);
  EXPECT_FLOAT_EQ(fader.alpha(), 0) << "fading out leaves the game visible";
  EXPECT_TRUE(eng::Gui::of(world).commandsOf(Kind::Rect).empty());
  // A fade of zero length takes effect at once, without a step.
  fader.fadeIn(0);
  EXPECT_FLOAT_EQ(fader.alpha(), 1);
}

TEST_F(Kit, TweenRocksZBackAndForthAtItsSpeed) {
  auto& button = make("Play");
  button.transform().rotate({0, 0, 5});
  eng::Tween::rotateZ(button, -5, 45).setEase(eng::Ease::Linear).setLoopPingPong();
  world.time().timeScale = 0;  // menus keep moving while the game is frozen
  // The signed angle lets a turn past zero compare as -4.5 instead of 355.5.
  auto z = [&] { return eng::signedAngle(button.transform().localEulerAngles().z); };
  step(6);  // 0.1 s: 4.5 degrees toward -5
  EXPECT_NEAR(z(), 0.5f, 1e-3);
  step(8);  // 14 frames = 10.5 degrees of travel: at -5 and 0.5 back
  EXPECT_NEAR(z(), -4.5f, 1e-3);
  // The swing from 5 to -5 is 10 degrees and each frame covers 0.75, so 40.5 degrees are four
  // swings, which end back at 5, plus 0.5.
  step(40);  // 54 frames = 40.5 degrees: two full legs and 0.5 more toward -5
  EXPECT_NEAR(z(), 4.5f, 1e-3);
}

TEST_F(Kit, MinimapFollowsItsTargetAndDropsRemovedMarkers) {
  auto& robot = make("Robot", {100, 0, 100});
  auto& car = make("Car", {0, 0, 0});
  auto& map = makeWith<eng::Minimap>("Map");
  map.range = 200;
  map.size = 160;  // 0.8 pixels per metre
  map.setTarget(&car);
  auto& near = make("Enemy", {50, 0, 25});
  auto* marker = near.addComponent<eng::MinimapMarker>();
  make("Far", {500, 0, 0}).addComponent<eng::MinimapMarker>();
  step();
  eng::Rect r = map.screenRect();
  EXPECT_EQ(r, (eng::Rect{1280 - 10 - 160, 10, 160, 160}));
  // The map shows 100 m to each side of its target, so the marker 500 m away is left out.
  ASSERT_EQ(map.drawnMarkers().size(), 1u);
  EXPECT_EQ(map.drawnMarkers()[0].marker, marker->id());
  EXPECT_NEAR(map.drawnMarkers()[0].centre.x, r.x + 80 + 40, 1e-3);
  EXPECT_NEAR(map.drawnMarkers()[0].centre.y, r.y + 80 - 20, 1e-3) << "north is up";

  map.setTarget(&robot);
  step();
  // Seen from the robot at x 100, the enemy at x 50 lies 50 m to the left, or 40 pixels.
  EXPECT_NEAR(map.drawnMarkers()[0].centre.x, r.x + 80 - 40, 1e-3);

  world.destroyImmediate(*marker);
  step();
  EXPECT_TRUE(map.drawnMarkers().empty());
}

TEST_F(Kit, TouchStickReadsAsAxesAndFeedsInput) {
  auto& pad = makeWith<eng::TouchController>("Touch");
  auto zone = [](const char* name, eng::Rect area, bool drag) {
    eng::TouchZone z;
    z.name = name;
    z.area = area;
    z.drag = drag;
    return z;
  };
  pad.zones.push_back(zone("Fire", {0.8f, 0.7f, 0.15f, 0.25f}, false));
  pad.zones.push_back(zone("Steer", {0.4f, 0.0f, 0.3f, 0.5f}, true));
  // These repeat the stick's default place and size, which the test does not set; changing those
  // defaults means changing this line too.
  float h = 720, w = 1280, radius = 0.12f * h;
  eng::Vec2 centre{0.15f * w, h - 0.75f * h};  // Input points: origin bottom-left

  world.input().pointerDown(centre);
  step();
  EXPECT_FLOAT_EQ(pad.getAxis("Horizontal"), 0);
  world.input().pointerMove(centre + eng::Vec2{radius * 2, radius});  // beyond the rim: clamped
  step();
  // The push of (2, 1) radii is cut back to length 1, giving about (0.89, 0.45), hence the limits
  // of 0.85 and 0.4 below.
  EXPECT_NEAR(glm::length(pad.stick()), 1, 1e-4);
  EXPECT_GT(pad.getAxis("Horizontal"), 0.85f);
  EXPECT_GT(pad.getAxis("Vertical"), 0.4f) << "up on the screen is up on the stick";
  // The extra step lets the stick's value reach Input before the two are compared.
  step();
  EXPECT_FLOAT_EQ(world.input().getAxisRaw("Horizontal"), pad.getAxis("Horizontal"));
  world.input().pointerUp(centre);
  step(2);
  EXPECT_FLOAT_EQ(pad.getAxis("Horizontal"), 0);
  EXPECT_FLOAT_EQ(world.input().getAxisRaw("Horizontal"), 0);

  // A second finger taps the fire zone within one frame.
  eng::Vec2 fire{0.85f * w, h - 0.8f * h};
  world.input().pointerDown(fire, 1);
  world.input().pointerUp(fire, 1);
  step();
  // Press and release came before the same step, and both must show in that frame or a quick tap
  // would be lost.
  EXPECT_TRUE(pad.zoneDown(pad.zone("Fire")));
  EXPECT_TRUE(pad.zoneUp(pad.zone("Fire")));

  // Dragging in the steer zone reads as "Mouse X".
  eng::Vec2 steer{0.5f * w, h - 0.2f * h};
  world.input().pointerDown(steer, 2);
  step();
  EXPECT_TRUE(pad.zonePressed(pad.zone("Steer")));
  world.input().pointerMove(steer + eng::Vec2{30, 0}, 2);
  step();
  // Thirty pixels read as 3, a tenth per pixel. The value is movement since the last frame, so it
  // drops to 0 once the finger rests.
  EXPECT_NEAR(pad.getAxis("Mouse X"), 3, 1e-4);
  step();
  EXPECT_FLOAT_EQ(pad.getAxis("Mouse X"), 0);

  pad.draw();
  EXPECT_FALSE(eng::Gui::of(world).commandsOf(Kind::Label).empty());
}

}  // namespace
