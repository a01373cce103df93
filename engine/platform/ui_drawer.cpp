/*
 * Turns a world's UI draw list and overlay commands into Painter calls. Each frame draw() fetches
 * both lists, and ScreenLayers::passes says which index range of which list comes next. Retained
 * items go through drawItem and recorded commands through drawCommand, and both send their text to
 * drawRuns. Failed texture paths are remembered across frames in missing_.
 */
#include "engine/platform/ui_drawer.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/painter.h"
#include "engine/render/texture.h"
#include "engine/scene/asset_database.h"
#include "engine/ui/gui.h"
#include "engine/ui/screen_layers.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui.h"

namespace eng {

namespace {

// Gives the corners in the order top left, top right, bottom right, bottom left before turning,
// rotated about the centre of `r`. At 90 degrees a point right of the centre ends up above it on
// the screen.
void corners(const Rect& r, float degrees, Vec2 (&out)[4]) {
  Vec2 c(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
  Vec2 h(r.width * 0.5f, r.height * 0.5f);
  // Screen y points down, so a counter-clockwise turn negates the angle.
  float a = -degrees * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
  const Vec2 local[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  for (int i = 0; i < 4; ++i) out[i] = c + Vec2(local[i].x * cs - local[i].y * sn, local[i].x * sn + local[i].y * cs);
}

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

const Texture* UiDrawer::texture(const std::string& path) {
  // A path that failed once is never loaded again by this drawer, which keeps the error below to
  // one line instead of one per frame.
  if (path.empty() || missing_.count(path)) return nullptr;
  auto t = AssetDatabase::load<Texture>(path);
  if (!t) {
    missing_.insert(path);
    logError("ui: texture " + path + " cannot be drawn: " + t.error());
    return nullptr;
  }
  return t.value().get();
}

void UiDrawer::drawRuns(const Rect& box, const std::vector<TextRun>& runs, float size, TextAnchor anchor, bool wrap) {
  const auto measure = [&](std::string_view text, float px) { return painter_.measure(text, px).x; };
  // A width of 0 stands for no wrapping, so only the line breaks in the text split it.
  const std::vector<TextLine> lines = TextLayout::lines(runs, size, wrap ? box.width : 0, measure);
  float total = 0;
  for (const TextLine& line : lines) total += line.height * 1.15f;
  // The anchor's value is read as row times 3 plus column, so the enum's order matters here: 5
  // gives column 2 and row 1, right-aligned at middle height.
  int a = int(anchor);
  int col = a % 3, row = a / 3;
  float y = row == 0 ? box.y : row == 1 ? box.y + (box.height - total) * 0.5f : box.y + box.height - total;
  for (const TextLine& line : lines) {
    float x = col == 0 ? box.x : col == 1 ? box.x + (box.width - line.width) * 0.5f : box.x + box.width - line.width;
    for (size_t i = 0; i < line.runs.size(); ++i) {
      const TextRun& p = line.runs[i];
      painter_.textAt({x, y + (line.height - p.size)}, p.text, p.size, p.color);
      x += line.advances[i];
    }
    y += line.height * 1.15f;
  }
}

void UiDrawer::drawItem(const UiDrawItem& item) {
  if (item.kind == UiDrawItem::Kind::Text) {
    drawRuns(item.rect, item.runs, item.fontSize, item.alignment);
    return;
  }
  if (item.color.a <= 0) return;
  // Only horizontal and vertical fills shrink the quad to fillRect; with another fill method the
  // whole rect is drawn.
  bool partial =
      item.fillAmount < 1 && (item.fillMethod == FillMethod::Horizontal || item.fillMethod == FillMethod::Vertical);
  Rect r = partial ? item.fillRect : item.rect;
  if (partial && item.fillAmount <= 0) return;
  Vec2 q[4];
  corners(r, item.rotation, q);
  if (const Texture* t = texture(item.texture))
    painter_.imageQuad(q, *t, item.color);
  else
    painter_.quad(q, item.color);
}

void UiDrawer::drawCommand(const GuiCommand& c) {
  switch (c.kind) {
    case GuiCommand::Kind::Texture:
      if (const Texture* t = texture(c.texture)) painter_.image(c.rect, *t, c.color);
      break;
    case GuiCommand::Kind::Rect:
      painter_.rect(c.rect, c.color);
      break;
    case GuiCommand::Kind::Label: {
      std::vector<TextRun> runs = c.runs;
      // A label takes only the alpha of the command's colour, so its runs keep their own hues;
      // boxes and buttons below multiply in the full colour.
      for (auto& r : runs) r.color = times(r.color, Color{1, 1, 1, c.color.a});
      drawRuns(c.rect, runs, float(c.fontSize), c.alignment, c.wrap);
      break;
    }
    case GuiCommand::Kind::Box:
    case GuiCommand::Kind::Button: {
      bool button = c.kind == GuiCommand::Kind::Button;
      Color fill =
          button ? Color{0.16f, 0.2f, 0.28f, 0.85f * c.color.a} : Color{0.08f, 0.08f, 0.1f, 0.7f * c.color.a};
      painter_.rect(c.rect, fill, 4);
      painter_.rectOutline(c.rect, Color{1, 1, 1, 0.35f * c.color.a}, 1, 4);
      std::vector<TextRun> runs = c.runs;
      for (auto& r : runs) r.color = times(r.color, c.color);
      drawRuns(c.rect, runs, float(c.fontSize), button ? TextAnchor::MiddleCenter : TextAnchor::UpperCenter);
      break;
    }
  }
}

void UiDrawer::draw(World& world) {
  auto* ui = world.findModule<Ui>();
  auto* gui = world.findModule<Gui>();
  // The passes hold indices into this very list, so it must stay unchanged until the loop ends.
  const std::vector<UiDrawItem> items = ui ? ui->buildDrawList() : std::vector<UiDrawItem>{};
  for (const ScreenPass& p : ScreenLayers::passes(items, gui))
    for (size_t i = p.begin; i < p.end; ++i) {
      if (p.source == ScreenPass::Source::Ui)
        drawItem(items[i]);
      else
        drawCommand(gui->commands()[i]);
    }
}

}  // namespace eng
