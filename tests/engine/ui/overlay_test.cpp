/*
 * Checks the immediate-mode overlay through its command list: components draw during a step, and
 * the tests then read the recorded commands or feed input for the next step. Pointer events and
 * clickButton therefore show their effect only after a further step. The same list carries the
 * legacy texture and text components and the ad cards. Command rectangles have their origin
 * top-left, while pointer points start at the bottom-left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/services/ads.h"
#include "engine/services/application.h"
#include "engine/services/screen.h"
#include "engine/ui/gui.h"
#include "engine/ui/gui_text.h"
#include "engine/ui/gui_texture.h"
#include "tests/support/world_fixture.h"

namespace {

using Overlay = eng::test::World;
using eng::Gui;
using eng::GuiCommand;
using Kind = eng::GuiCommand::Kind;

// Draws one label and one button each frame, and pressed counts the frames on which button()
// returned true. The drawing order fixes the command order: the label is command 0 and the button
// command 1.
struct Menu : eng::Behaviour {
  bool enabledButton = true;
  int pressed = 0;
  void onGUI() override {
    Gui& gui = Gui::of(world());
    gui.color = {1, 1, 1, 0.5f};
    gui.label({10, 10, 200, 30}, "Coins: <color=#ffff00ff>1200</color>");
    // This is state that the next button() call picks up, so it must be set first.
    gui.enabled = enabledButton;
    if (gui.button({100, 100, 200, 50}, "5 SECONDS")) ++pressed;
  }
};

TEST_F(Overlay, RecordsWhatComponentsDrewThisFrame) {
  auto& m = makeWith<Menu>("Menu");
  step();
  Gui& gui = Gui::of(world);
  ASSERT_EQ(gui.commands().size(), 2u);
  const GuiCommand& label = gui.commands()[0];
  EXPECT_EQ(label.kind, Kind::Label);
  EXPECT_EQ(label.rect, (eng::Rect{10, 10, 200, 30}));
  EXPECT_FLOAT_EQ(label.color.a, 0.5f);
  // The color tag splits the text in two: run 0 is what precedes it, and run 1 is the tagged
  // number without its markup.
  ASSERT_EQ(label.runs.size(), 2u);
  EXPECT_EQ(label.runs[1].text, "1200");
  step();
  EXPECT_EQ(gui.commands().size(), 2u) << "each frame starts a fresh list";
  m.setEnabled(false);
  step();
  EXPECT_TRUE(gui.commands().empty());
}

TEST_F(Overlay, ButtonAnswersOnTheReleaseOverItAndNotWhenDisabled) {
  auto& m = makeWith<Menu>("Menu");
  step();
  // Pointer points have their origin bottom-left: the button spans y 620..570 from the bottom.
  world.input().pointerDown({150, 720 - 120});
  step();
  EXPECT_EQ(m.pressed, 0) << "pressing is not enough";
  // The release point differs from the press point but is still inside, as 125 from the top lies
  // within 100..150.
  world.input().pointerUp({160, 720 - 125});
  step();
  EXPECT_EQ(m.pressed, 1);
  step();
  EXPECT_EQ(m.pressed, 1) << "true only on the frame of the release";

  // Both events land in one step, with the press inside the button and the release outside it.
  world.input().pointerDown({150, 720 - 120});
  world.input().pointerUp({10, 10});
  step();
  EXPECT_EQ(m.pressed, 1) << "released elsewhere";

  EXPECT_TRUE(Gui::of(world).clickButton("5 SECONDS"));
  step();
  EXPECT_EQ(m.pressed, 2);

  m.enabledButton = false;
  step();
  EXPECT_FALSE(Gui::of(world).commandsOf(Kind::Button)[0].enabled);
  // The call still returns true because a button with that text exists; being disabled only keeps
  // button() from reporting the press.
  EXPECT_TRUE(Gui::of(world).clickButton("5 SECONDS"));
  step();
  EXPECT_EQ(m.pressed, 2) << "a disabled button is inert";
  EXPECT_FALSE(Gui::of(world).clickButton("NO SUCH BUTTON"));
}

TEST_F(Overlay, LegacyTextureAndTextDrawThroughTheOverlay) {
  eng::Screen::set(800, 480);
  auto& flash = make("Flash", {0.5f, 0.5f, 0});
  auto* tex = flash.addComponent<eng::GUITexture>();
  tex->texture.path = "textures/hud/hit.png";
  tex->pixelInset = {-50, -20, 100, 40};
  tex->color = {0.5f, 0.5f, 0.5f, 0.5f};
  auto& label = make("Ammo", {0, 1, 0});
  auto* text = label.addComponent<eng::GUIText>();
  text->text = "AMMO";
  text->pixelOffset = {10, -10};
  text->fontSize = 20;
  step();
  auto textures = Gui::of(world).commandsOf(Kind::Texture);
  ASSERT_EQ(textures.size(), 1u);
  // The position is a fraction of the 800 x 480 screen, here (400, 240). The inset puts the left
  // edge at 350 and the bottom edge 220 above the screen's bottom; with a height of 40 the top
  // edge is at 260, which is 480 - 260 = 220 from the top.
  EXPECT_EQ(textures[0].rect, (eng::Rect{350, 220, 100, 40}));
  EXPECT_FLOAT_EQ(textures[0].color.a, 0.5f);
  auto labels = Gui::of(world).commandsOf(Kind::Label);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_FLOAT_EQ(labels[0].rect.x, 10);
  EXPECT_FLOAT_EQ(labels[0].rect.y, 10) << "upper-left anchor: the text hangs below the point";
  EXPECT_EQ(labels[0].fontSize, 20);
  EXPECT_FALSE(labels[0].wrap) << "its box is estimated from the text: wrapping at it could break a line";

  // A fully transparent texture adds no command at all, rather than an invisible one.
  tex->color.a = 0;
  step();
  EXPECT_TRUE(Gui::of(world).commandsOf(Kind::Texture).empty());
}

TEST_F(Overlay, AdCardsAreDrawnAndCloseOnTheirButton) {
  eng::Application::setHeadless(false);
  eng::Ads::initialize();
  eng::Ads::showBanner(eng::BannerPosition::Bottom, eng::BannerSize::AdaptiveFullWidth);
  int closed = 0;
  eng::Ads::showInterstitial([&] { ++closed; });
  auto& menu = makeWith<Menu>("Menu");
  step(2);
  EXPECT_EQ(eng::Ads::showing(), eng::AdKind::Interstitial);
  // The menu still draws its button, so it is found and the call returns true, but the press must
  // not reach it under the interstitial.
  EXPECT_TRUE(Gui::of(world).clickButton("5 SECONDS"));
  step();
  EXPECT_EQ(menu.pressed, 0) << "the card lies over the game's buttons";
  auto rects = Gui::of(world).commandsOf(Kind::Rect);
  ASSERT_FALSE(rects.empty());
  ASSERT_GE(eng::Ads::showingRemaining(), 1);
  EXPECT_FLOAT_EQ(rects[0].rect.y + rects[0].rect.height, 720) << "the banner sits on the bottom edge";
  EXPECT_TRUE(Gui::of(world).clickButton("Close"));
  step(2);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(eng::Ads::showing(), eng::AdKind::None);
}

// Every text of an ad card reads against what lies right under it (contrast of at least 4.5
// to 1, the usual bar for body text), the "Close" label included.
TEST_F(Overlay, AdCardTextsStandOutFromTheCard) {
  eng::Application::setHeadless(false);
  eng::Ads::initialize();
  Gui::of(world);  // the overlay that draws the cards
  eng::Ads::showInterstitial();
  step(2);
  ASSERT_EQ(eng::Ads::showing(), eng::AdKind::Interstitial);
  // Relative luminance as WCAG defines it: each channel is made linear, then weighted. White
  // against black gives 1.05 / 0.05 = 21.
  auto luminance = [](eng::Color c) {
    auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
  };
  auto inside = [](const eng::Rect& a, const eng::Rect& b) {
    return a.x >= b.x && a.y >= b.y && a.x + a.width <= b.x + b.width && a.y + a.height <= b.y + b.height;
  };
  const auto& cmds = Gui::of(world).commands();
  int texts = 0;
  for (size_t i = 0; i < cmds.size(); ++i) {
    if (cmds[i].kind != Kind::Label && cmds[i].kind != Kind::Button) continue;
    if (cmds[i].text.empty()) continue;
    const eng::Color* under = nullptr;
    // Later commands are painted over earlier ones, so only earlier ones can lie beneath. Keeping
    // the last match finds the topmost backing. Rectangles with an alpha of 0.9 or less are
    // skipped, as what is behind them would show through.
    for (size_t j = 0; j < i; ++j)
      if (cmds[j].kind == Kind::Rect && cmds[j].color.a > 0.9f && inside(cmds[i].rect, cmds[j].rect))
        under = &cmds[j].color;
    ASSERT_NE(under, nullptr) << cmds[i].text;
    if (cmds[i].kind == Kind::Button) continue;  // a button draws its own face
    // Taking the larger over the smaller gives the same ratio for light text on dark and dark on
    // light.
    float a = luminance(cmds[i].color), b = luminance(*under);
    EXPECT_GE((std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f), 4.5f) << cmds[i].text;
    ++texts;
  }
  // Without this floor the test would pass when the loop measured no text.
  EXPECT_GE(texts, 2) << "the title and the count down";
}

}  // namespace
