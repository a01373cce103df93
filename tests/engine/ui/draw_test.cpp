/*
 * Checks what the UI hands to the renderer without rendering anything. Scenes are built on a
 * canvas with the fixture's helpers, buildDrawList() flattens them, and the tests compare order,
 * colours, fill and text runs of the resulting items. The list is a snapshot, so after changing a
 * component it has to be built again. Rich text parsing is checked on its own, and one test covers
 * copied UI because its bindings must follow the copy.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using Draw = eng::test::UiWorld;
using eng::Color;
using eng::TextRun;

TEST_F(Draw, RichTextSplitsIntoColouredRuns) {
  const Color base{0.2f, 0.2f, 0.2f, 1}, red{1, 0, 0, 1}, green{0, 1, 0, 1};
  struct Case {
    const char* text;
    std::vector<TextRun> runs;
  };
  // Closing an inner colour returns to the enclosing one, so "c" is green again. Tags that are
  // malformed or have no opening partner stay in the text as written, and an empty text gives no
  // runs at all.
  const Case cases[] = {
      {"FPS: <color=#ff0000ff>29</color>", {{"FPS: ", base}, {"29", red}}},
      {"<color=#00ff00>a<color=#ff0000ff>b</color>c</color>", {{"a", green}, {"b", red}, {"c", green}}},
      {"<b>bold</b> plain", {{"bold", base, true}, {" plain", base}}},
      {"<color=#zz>x</color>", {{"<color=#zz>x</color>", base}}},
      {"a </color> b", {{"a </color> b", base}}},
      {"1 < 2 > 0", {{"1 < 2 > 0", base}}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::RichText::parse(c.text, base), c.runs) << c.text;
  EXPECT_EQ(eng::RichText::plain("FPS: <color=#ff0000ff>29</color>"), "FPS: 29");
}

TEST_F(Draw, DrawListIsBackToFrontWithGroupAlphaFillAndScaledText) {
  // Twice the canvas's 800 x 480 in both directions, so one canvas unit is two pixels.
  eng::Screen::set(1600, 960);
  auto& root = canvas("Canvas", {800, 480});
  auto& hud = element("Hud", root, {400, 240}, {800, 480});
  hud.addComponent<eng::CanvasGroup>()->alpha = 0.5f;
  auto& bar = panel("Health", hud, {100, 400}, {200, 20});
  bar.get<eng::Image>()->fillAmount = -0.5f;  // health below zero shows an empty bar
  bar.get<eng::Image>()->sprite.path = "textures/hud/bar.png";
  auto& inner = element("Inner", hud, {400, 240}, {100, 100});
  inner.addComponent<eng::CanvasGroup>()->alpha = 0.5f;
  auto* t = inner.addComponent<eng::Text>();
  t->text = "FPS: <color=#ff0000ff>29</color>";
  t->fontSize = 20;
  auto& off = panel("Off", hud, {0, 0}, {10, 10});
  off.setActive(false);

  auto list = ui().buildDrawList();
  // The bar and the text. Hud and Inner carry groups but no graphic, and Off is inactive.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].source, bar.id());
  EXPECT_EQ(list[0].texture, "textures/hud/bar.png");
  // -0.5 is clamped to 0, which keeps the fill rectangle from getting a negative width.
  EXPECT_FLOAT_EQ(list[0].fillAmount, 0);
  EXPECT_FLOAT_EQ(list[0].fillRect.width, 0);
  // The group's 0.5 is applied to the item's colour, so the renderer needs to know nothing about
  // groups.
  EXPECT_FLOAT_EQ(list[0].color.a, 0.5f);
  EXPECT_EQ(list[1].kind, eng::UiDrawItem::Kind::Text);
  ASSERT_EQ(list[1].runs.size(), 2u);
  EXPECT_FLOAT_EQ(list[1].runs[1].color.r, 1);
  // The run's own alpha of 1 times 0.5 from Hud times 0.5 from Inner.
  EXPECT_FLOAT_EQ(list[1].runs[1].color.a, 0.25f) << "nested groups multiply";
  EXPECT_FLOAT_EQ(list[1].fontSize, 40) << "canvas units times the canvas scale";

  bar.get<eng::Image>()->fillAmount = 0.25f;
  list = ui().buildDrawList();
  // The fill shrinks towards the left edge: x stays and the width becomes a quarter.
  EXPECT_FLOAT_EQ(list[0].fillRect.width, list[0].rect.width * 0.25f);
  EXPECT_FLOAT_EQ(list[0].fillRect.x, list[0].rect.x);
}

TEST_F(Draw, InertButtonsAreTintedWithTheirDisabledColour) {
  auto& root = canvas();
  auto& b = button("B", root, {100, 100}, {50, 50});
  b.gameObject().get<eng::Image>()->color = {1, 0, 0, 1};
  b.interactable = false;
  auto list = ui().buildDrawList();
  ASSERT_EQ(list.size(), 1u);
  // The tint is multiplied in, not substituted: green stays 0 whatever the disabled colour holds,
  // and red 1 becomes exactly its red.
  EXPECT_FLOAT_EQ(list[0].color.g, 0);
  EXPECT_FLOAT_EQ(list[0].color.r, b.disabledColor.r);
  EXPECT_FLOAT_EQ(list[0].color.a, b.disabledColor.a);
}

TEST_F(Draw, InstantiatedUiKeepsItsBindingsInsideTheCopy) {
  auto& root = canvas("Menu");
  auto& p = makeWith<eng::test::Probe>("Probe");
  // The probe must be inside the copied tree; the copy's binding is then expected to point at the
  // copied probe.
  p.transform().setParent(&root.transform());
  auto& b = button("Play", root, {100, 100}, {80, 40}, &p);
  b.gameObject().addComponent<eng::Text>()->text = "<b>Play</b>";
  // The original stays inactive so that it cannot take the click; the copy starts inactive as well
  // and has to be switched on.
  root.setActive(false);

  eng::GameObject* copy = world.instantiate(root);
  ASSERT_NE(copy, nullptr);
  copy->setActive(true);
  auto* copyProbe = copy->getInChildren<eng::test::Probe>();
  ASSERT_NE(copyProbe, nullptr);
  EXPECT_TRUE(ui().click("Menu(Clone)/Play"));
  EXPECT_EQ(copyProbe->calls, std::vector<std::string>{"Hit"});
  // An empty record on the original shows that the binding was redirected and not merely shared.
  EXPECT_TRUE(p.calls.empty());
  EXPECT_EQ(copy->transform().find("Play")->gameObject().get<eng::Text>()->text, "<b>Play</b>");
}

}  // namespace
