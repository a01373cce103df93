// 2D drawing over the 3D frame with ImGui draw lists: the retained UI and the overlay hand
// it rectangles, images and texts in pixels (origin top-left). Texts use DejaVu Sans from a
// font atlas built for the window's UI scale, rebuilt whenever that scale changes, so text
// stays sharp at every size. The program owns one, after the GL context.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

struct SDL_Window;
struct ImFont;
struct ImDrawList;

namespace eng {

class Texture;

/// Horizontal placement of a text in its box.
enum class TextAlign { Left, Center, Right };

/// The 2D painter.
class Painter {
 public:
  /// `fontFile` is the TrueType font (DejaVu Sans); without it ImGui's own font is used.
  explicit Painter(const std::string& fontFile);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  /// Starts a frame of `width` x `height` pixels at UI scale `scale` (fonts follow it).
  void begin(int width, int height, float scale, float dt);
  /// Sends the frame's 2D commands to GL.
  void end();

  void rect(const Rect& r, Color c, float rounding = 0);
  void rectOutline(const Rect& r, Color c, float thickness = 1, float rounding = 0);
  /// A texture stretched over `r`; `uv` picks part of it (0..1, top-left origin).
  void image(const Rect& r, const Texture& t, Color tint = Color::white(), Rect uv = {0, 0, 1, 1});
  /// A filled quad, corners clockwise from the top-left (rotated rectangles).
  void quad(const Vec2 (&p)[4], Color c);
  /// A texture mapped onto a quad, corners clockwise from the top-left.
  void imageQuad(const Vec2 (&p)[4], const Texture& t, Color tint = Color::white());
  /// A run of text at a baseline-free top-left point.
  void textAt(Vec2 topLeft, std::string_view s, float px, Color c);
  /// Text of `px` pixels high in box `r`: aligned horizontally, centred vertically when
  /// `vcenter`, wrapped at the box width when `wrap`.
  void text(const Rect& r, std::string_view s, float px, Color c, TextAlign align = TextAlign::Left,
            bool vcenter = false, bool wrap = false);
  /// Width and height of `s` at `px` pixels.
  Vec2 measure(std::string_view s, float px, float wrapWidth = 0) const;
  /// Font sizes in the atlas now, pixels.
  std::vector<float> atlasSizes() const;

 private:
  ImFont* fontFor(float px) const;
  void buildFonts(float scale);
  std::string fontFile_;
  float fontScale_ = 0;
  void* context_ = nullptr;
  ImDrawList* list_ = nullptr;
};

}  // namespace eng
