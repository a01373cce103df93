#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace {

using Layout = eng::test::UiWorld;
using eng::Rect;
using eng::Vec2;

void expectRect(Rect a, Rect b) {
  EXPECT_NEAR(a.x, b.x, 1e-3) << "x";
  EXPECT_NEAR(a.y, b.y, 1e-3) << "y";
  EXPECT_NEAR(a.width, b.width, 1e-3) << "width";
  EXPECT_NEAR(a.height, b.height, 1e-3) << "height";
}

TEST_F(Layout, CanvasScalesFromItsReferenceResolution) {
  struct Case {
    int w, h;
    float match;
    float scale;
  };
  const Case cases[] = {
      {800, 480, 0.5f, 1}, {1600, 960, 0.5f, 2}, {1600, 480, 0.f, 2}, {1600, 480, 1.f, 1}, {1600, 480, 0.5f, 1.41421f},
  };
  auto& c = *canvas("Canvas", {800, 480}).get<eng::Canvas>();
  for (const Case& k : cases) {
    eng::Screen::set(k.w, k.h);
    c.matchWidthOrHeight = k.match;
    EXPECT_NEAR(c.scaleFactor(), k.scale, 1e-4) << k.w << "x" << k.h << " match " << k.match;
  }
  c.referenceResolution = {0, 0};
  EXPECT_FLOAT_EQ(c.scaleFactor(), 1);
}

TEST_F(Layout, AnchorsPivotAndScaleGiveTheScreenRect) {
  eng::Screen::set(1600, 960);
  auto& root = canvas("Canvas", {800, 480});  // two pixels per canvas unit

  // Top-right corner, 10 units in from both edges.
  auto& corner = make("Corner", {0, 0, 0}, &root);
  auto* rt = corner.addComponent<eng::RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = {1, 1};
  rt->anchoredPosition = {-10, -10};
  rt->sizeDelta = {100, 50};
  expectRect(rt->screenRect(), {1600 - 20 - 200, 20, 200, 100});

  // Stretched over the canvas with a 20-unit margin.
  auto& fill = make("Fill", {0, 0, 0}, &root);
  auto* f = fill.addComponent<eng::RectTransform>();
  f->anchorMin = {0, 0};
  f->anchorMax = {1, 1};
  f->sizeDelta = {-40, -40};
  expectRect(f->screenRect(), {40, 40, 1520, 880});

  // A child laid out inside a parent scaled by one half about its centre.
  auto& box = element("Box", root, {400, 240}, {200, 100});
  box.transform().setLocalScale({0.5f, 0.5f, 1});
  auto& inner = make("Inner", {0, 0, 0}, &box);
  auto* in = inner.addComponent<eng::RectTransform>();
  in->fillParent();
  // Box spans canvas 300..500 x 190..290 unscaled; halved about (400, 240): 350..450 x 215..265.
  expectRect(in->screenRect(), {700, 960 - 530, 200, 100});
  EXPECT_EQ(ui().find("Canvas/Box/Inner"), &inner);
  EXPECT_EQ(ui().find("Canvas/Nope"), nullptr);
}

}  // namespace
