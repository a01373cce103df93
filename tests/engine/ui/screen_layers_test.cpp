#include <gtest/gtest.h>

#include "engine/services/ads.h"
#include "engine/services/application.h"
#include "engine/ui/gui.h"
#include "engine/ui/screen_layers.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace eng::test {
namespace {

using Pass = ScreenPass;
using Source = ScreenPass::Source;

// The crosshair of a weapon: one overlay rectangle in the middle of the screen.
struct Crosshair : Behaviour {
  void onGUI() override { Gui::of(world()).drawRect({390, 290, 20, 20}, {1, 1, 1, 1}); }
};

// A HUD and a pause panel on one canvas. The panel comes first in the hierarchy, so only its
// own sorting order can put it in front of the HUD and over the overlay.
class Layers : public UiWorld {
 protected:
  Layers() {
    Screen::set(800, 600);
    GameObject& c = canvas();
    pause = &panel("Pause", c, {400, 300}, {300, 200});
    pauseCanvas = pause->addComponent<Canvas>();
    pauseCanvas->overrideSorting = true;
    pauseCanvas->sortingOrder = Canvas::kOverlayOrder;
    resume = &button("Resume", *pause, {150, 100}, {200, 60}, &p).gameObject();
    hud = &button("FireButton", c, {400, 300}, {120, 120}, &fired).gameObject();
    // A second HUD canvas, made after the first, sorted by its own order too.
    GameObject& sticks = canvas("Sticks");
    sticks.get<Canvas>()->sortingOrder = 10;
    stick = &panel("Stick", sticks, {100, 100}, {120, 120});
    makeWith<Crosshair>("Crosshair");
    step();
  }
  // Which objects a run of the UI draw list holds.
  std::vector<ObjectId> sources(const std::vector<UiDrawItem>& items, const Pass& pass) {
    std::vector<ObjectId> out;
    for (size_t i = pass.begin; i < pass.end; ++i) out.push_back(items[i].source);
    return out;
  }
  Probe& p = probe();
  Probe& fired = probe();
  GameObject* pause = nullptr;
  GameObject* resume = nullptr;
  GameObject* hud = nullptr;
  GameObject* stick = nullptr;
  Canvas* pauseCanvas = nullptr;
};

TEST_F(Layers, ModalPanelsDrawOverTheOverlayAndTheEnginesTopLayerOverThem) {
  Application::setHeadless(false);
  Ads::initialize();
  Ads::showBanner(BannerPosition::Bottom, BannerSize::AdaptiveFullWidth);
  step();
  const Gui& gui = Gui::of(world);
  ASSERT_EQ(gui.commands().size(), 3u) << "the crosshair, then the banner and its label";
  const std::vector<UiDrawItem> items = ui().buildDrawList();
  const std::vector<Pass> passes = ScreenLayers::passes(items, &gui);
  ASSERT_EQ(passes.size(), 4u);
  EXPECT_EQ(passes[0].source, Source::Ui);
  EXPECT_EQ(sources(items, passes[0]), (std::vector<ObjectId>{hud->id(), stick->id()}))
      << "both HUD canvases under the overlay";
  EXPECT_EQ(passes[1], (Pass{Source::Overlay, 0, 1})) << "the crosshair";
  EXPECT_EQ(sources(items, passes[2]), (std::vector<ObjectId>{pause->id(), resume->id()}))
      << "the panel and its button over the crosshair";
  EXPECT_EQ(passes[3], (Pass{Source::Overlay, 1, 3})) << "the advertising banner over everything";
}

TEST_F(Layers, WithoutItsOwnOrderANestedCanvasDrawsInItsParentsPlace) {
  pauseCanvas->overrideSorting = false;
  step();
  const std::vector<UiDrawItem> items = ui().buildDrawList();
  const std::vector<Pass> passes = ScreenLayers::passes(items, &Gui::of(world));
  ASSERT_EQ(passes.size(), 2u);
  EXPECT_EQ(sources(items, passes[0]), (std::vector<ObjectId>{pause->id(), resume->id(), hud->id(), stick->id()}));
  EXPECT_EQ(passes[1].source, Source::Overlay) << "everything under the overlay, in hierarchy order";
}

TEST_F(Layers, ThePanelInFrontTakesThePress) {
  // The resume button and the fire button share the middle of the screen.
  EXPECT_TRUE(ui().click("Canvas/Pause/Resume"));
  step();
  EXPECT_EQ(p.calls.size(), 1u);
  EXPECT_TRUE(fired.calls.empty()) << "the HUD button behind the panel is not pressed";
  pause->setActive(false);
  step();
  EXPECT_TRUE(ui().click("Canvas/FireButton"));
  step();
  EXPECT_EQ(fired.calls.size(), 1u);
}

}  // namespace
}  // namespace eng::test
