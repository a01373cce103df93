/*
 * Records the overlay's draw calls as a list of commands and answers button clicks while doing so.
 * onBeginGUI must run before the frame's drawing: it empties the list, restores the default style
 * and turns pointer events into press-and-release pairs. Each draw call then copies the current
 * style through make(), and button() also compares its rectangle with those pairs.
 */
#include "engine/ui/gui.h"

#include "engine/input/input.h"
#include "engine/services/ads.h"
#include "engine/services/screen.h"
#include "engine/ui/service_overlay.h"

namespace eng {

Gui::Gui(World& world) : world_(world) { world.module<ServiceOverlay>(); }

void Gui::onBeginGUI() {
  commands_.clear();
  // The largest size_t stands for "no top layer yet": topLayerStart() then yields the command
  // count, and the first beginTopLayer() lowers it.
  topStart_ = size_t(-1);
  color = {1, 1, 1, 1};
  enabled = true;
  fontSize = 14;
  alignment = TextAnchor::UpperLeft;
  releases_.clear();
  coveredByAd_ = Ads::showing() != AdKind::None;
  for (const PointerEvent& e : tracker_.poll(world_.input(), float(Screen::height()))) {
    // Kept across frames, because a press may be held for many frames before its release needs the
    // starting point.
    if (e.type == PointerEvent::Type::Down) pressStart_[e.finger] = e.position;
    if (e.type == PointerEvent::Type::Up) {
      auto it = pressStart_.find(e.finger);
      releases_.push_back({it == pressStart_.end() ? e.position : it->second, e.position});
      if (it != pressStart_.end()) pressStart_.erase(it);
    }
  }
}

GuiCommand Gui::make(GuiCommand::Kind kind, Rect rect) const {
  GuiCommand c;
  c.kind = kind;
  c.rect = rect;
  c.color = color;
  c.fontSize = fontSize;
  c.alignment = alignment;
  c.enabled = enabled;
  // Done before the text is parsed, so label(), box() and button() hand the faded colour to
  // RichText::parse.
  if (!enabled) c.color.a *= 0.5f;
  return c;
}

void Gui::drawTexture(Rect rect, std::string_view texture) {
  GuiCommand c = make(GuiCommand::Kind::Texture, rect);
  c.texture = texture;
  commands_.push_back(std::move(c));
}

void Gui::drawTexture(Rect rect, const Asset<Texture>& texture) {
  GuiCommand c = make(GuiCommand::Kind::Texture, rect);
  c.texture = texture.path;
  c.textureData = texture.ptr;
  commands_.push_back(std::move(c));
}

void Gui::drawRect(Rect rect, Color fill) {
  GuiCommand c = make(GuiCommand::Kind::Rect, rect);
  c.color = {c.color.r * fill.r, c.color.g * fill.g, c.color.b * fill.b, c.color.a * fill.a};
  commands_.push_back(std::move(c));
}

void Gui::label(Rect rect, std::string_view text) { label(rect, text, fontSize, alignment); }

void Gui::label(Rect rect, std::string_view text, int size, TextAnchor anchor, bool wrap) {
  GuiCommand c = make(GuiCommand::Kind::Label, rect);
  c.wrap = wrap;
  c.text = text;
  c.runs = RichText::parse(text, c.color);
  c.fontSize = size;
  c.alignment = anchor;
  commands_.push_back(std::move(c));
}

void Gui::box(Rect rect, std::string_view text) {
  GuiCommand c = make(GuiCommand::Kind::Box, rect);
  c.text = text;
  c.runs = RichText::parse(text, c.color);
  c.alignment = TextAnchor::UpperCenter;
  commands_.push_back(std::move(c));
}

bool Gui::button(Rect rect, std::string_view text) {
  GuiCommand c = make(GuiCommand::Kind::Button, rect);
  c.text = text;
  c.runs = RichText::parse(text, c.color);
  c.alignment = TextAnchor::MiddleCenter;
  commands_.push_back(std::move(c));
  // Tested after the command is recorded, so a disabled or covered button is still drawn.
  if (!enabled || coveredByAd_) return false;
  for (const Release& r : releases_)
    if (rect.contains(r.from) && rect.contains(r.to)) return true;
  return false;
}

std::vector<GuiCommand> Gui::commandsOf(GuiCommand::Kind kind) const {
  std::vector<GuiCommand> out;
  for (auto& c : commands_)
    if (c.kind == kind) out.push_back(c);
  return out;
}

bool Gui::clickButton(std::string_view text) {
  for (auto& c : commands_)
    if (c.kind == GuiCommand::Kind::Button && c.text == text) {
      // The Input counts y from the bottom, so the centre is flipped: on a 720-pixel-high screen,
      // a button at y 100 and 40 high is pressed at 720 - 120 = 600.
      Vec2 centre{c.rect.x + c.rect.width * 0.5f, float(Screen::height()) - (c.rect.y + c.rect.height * 0.5f)};
      world_.input().pointerDown(centre);
      world_.input().pointerUp(centre);
      return true;
    }
  return false;
}

}  // namespace eng
