// The immediate-mode overlay that components draw from onGUI: textures, solid rectangles,
// labels, boxes and buttons in screen pixels with the origin top-left. Each frame's draw
// commands are recorded (cleared when the overlay pass begins), for the platform to draw
// after the retained UI and for tests to read. Buttons answer true on the frame the pointer
// is released over them after being pressed there.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/render/texture.h"
#include "engine/ui/pointer_tracker.h"
#include "engine/ui/rich_text.h"

namespace eng {

/// One recorded overlay command.
struct GuiCommand {
  enum class Kind { Texture, Rect, Label, Box, Button };
  Kind kind = Kind::Texture;
  Rect rect;                             ///< pixels, origin top-left
  std::string texture;                   ///< asset path (Texture)
  std::shared_ptr<Texture> textureData;  ///< the loaded texture, when the caller had one
  std::string text;                      ///< as given, tags included (Label, Box, Button)
  std::vector<TextRun> runs;             ///< the text split by its rich-text tags
  Color color;  ///< Gui::color at the call (times the rect colour for Rect); greyed when disabled
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool enabled = true;  ///< Gui::enabled at the call
  bool wrap = true;     ///< Label: lines wrap at the rect's width
};

/// Overlay module of a World.
class Gui : public WorldModule {
 public:
  explicit Gui(World& world);
  static Gui& of(World& world) { return world.module<Gui>(); }

  Color color{1, 1, 1, 1};  ///< tint of everything drawn next; reset each frame
  bool enabled = true;      ///< false greys out and disables the controls drawn next; reset each frame
  int fontSize = 14;        ///< pixels, for labels drawn next; reset each frame
  TextAnchor alignment = TextAnchor::UpperLeft;  ///< placement of label text; reset each frame

  void drawTexture(Rect rect, std::string_view texture);
  void drawTexture(Rect rect, const Asset<Texture>& texture);
  /// A solid rectangle of `fill` (times Gui::color).
  void drawRect(Rect rect, Color fill);
  void label(Rect rect, std::string_view text);
  /// A label whose lines wrap at the rect's width, unless `wrap` is false.
  void label(Rect rect, std::string_view text, int size, TextAnchor anchor, bool wrap = true);
  void box(Rect rect, std::string_view text = {});
  /// Draws a button; true on the frame the pointer is released over it after a press that
  /// began over it. Never true while Gui::enabled is false.
  bool button(Rect rect, std::string_view text);

  /// This frame's commands, in drawing order.
  const std::vector<GuiCommand>& commands() const { return commands_; }
  /// Called by the engine's own top layer (screen fader, advertising, toasts) before it draws:
  /// what is drawn from here on lies over the modal canvases too (see Canvas).
  void beginTopLayer() {
    if (topStart_ > commands_.size()) topStart_ = commands_.size();
  }
  /// Index of this frame's first top-layer command (commands().size() when there is none):
  /// commands before it are the game's overlay, drawn under the modal canvases.
  size_t topLayerStart() const { return std::min(topStart_, commands_.size()); }
  /// Commands of one kind, for tests.
  std::vector<GuiCommand> commandsOf(GuiCommand::Kind kind) const;

  /// Test helper: queues a press and release at the centre of the button labelled `text`
  /// that was drawn this frame; it answers true in the next frame. False if none was drawn.
  bool clickButton(std::string_view text);

  void onBeginGUI() override;
  int order() const override { return -50; }

 private:
  struct Release {
    Vec2 from, to;  // where the press began and where it ended
  };
  friend class ServiceOverlay;
  GuiCommand make(GuiCommand::Kind kind, Rect rect) const;

  World& world_;
  PointerTracker tracker_;
  std::map<int, Vec2> pressStart_;
  std::vector<Release> releases_;
  std::vector<GuiCommand> commands_;
  size_t topStart_ = size_t(-1);
  bool coveredByAd_ = false;  // a full-screen ad card takes every press but its own
};

}  // namespace eng
