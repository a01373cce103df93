/*
 * Draws 2D shapes, images and text by recording them into an ImGui draw list and rendering the
 * list with OpenGL. The font atlas is built for one UI scale and rebuilt when begin() gets a
 * different one. Drawing calls belong between begin(), which fetches the list, and end(), which
 * submits it and drops the pointer. Text calls pick an atlas font by pixel size, and image calls
 * create a texture's GL object on first use.
 */
#include "engine/platform/painter.h"

#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/render/texture.h"

namespace eng {

namespace {
// Base sizes at a UI scale of 1 (720 pixels high); each request picks the nearest size at
// or above it, so glyphs are only ever shrunk a little, never stretched.
constexpr float kBaseSizes[] = {11, 14, 18, 23, 29, 37, 48, 62, 80};

// Clamping comes first because IM_COL32 packs the channels by shifting, so a value above 255 would
// spill into its neighbour. A channel of 0.5 becomes 128.
ImU32 col(Color c) {
  auto u = [](float v) { return int(std::lround(clamp01(v) * 255)); };
  return IM_COL32(u(c.r), u(c.g), u(c.b), u(c.a));
}

// Creates the GL texture once and keeps its name in gpuHandle, so later changes to the pixels
// aren't picked up while the handle is set. A texture without an area keeps handle 0. The draw
// list stores only the name, so the GL texture must live until end() has rendered.
ImTextureID upload(const Texture& t) {
  if (!t.gpuHandle && t.width > 0 && t.height > 0) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are read as tightly packed, whatever alignment was set before.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels.data());
    t.gpuHandle = id;
  }
  return reinterpret_cast<ImTextureID>(uintptr_t(t.gpuHandle));
}
}  // namespace

Painter::Painter(const std::string& fontFile) : fontFile_(fontFile) {
  IMGUI_CHECKVERSION();
  context_ = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // Null file names keep ImGui from writing its own settings and log files.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  ImGui_ImplOpenGL3_Init("#version 330 core");
  // This follows the backend's Init because it creates the backend's device objects.
  buildFonts(1);
}

Painter::~Painter() {
  // The backend shuts down whichever context is current, so this one is selected first, and it is
  // destroyed only afterwards. The GL context must still be current.
  ImGui::SetCurrentContext(static_cast<ImGuiContext*>(context_));
  ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext(static_cast<ImGuiContext*>(context_));
}

// Refills the atlas with one font per base size. The order is kept ascending, as fontFor() takes
// the first that fits. It must run outside an ImGui frame, since the atlas is locked during one.
void Painter::buildFonts(float scale) {
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->Clear();
  bool haveFile = std::filesystem::exists(fontFile_);
  for (float base : kBaseSizes) {
    ImFontConfig cfg;
    // Small glyphs get double horizontal sampling, larger ones do without it to save atlas space.
    // At a scale of 1.5, base 11 gives 16.5 and is oversampled, while base 14 gives 21 and isn't.
    cfg.OversampleH = base * scale >= 20 ? 1 : 2;
    cfg.OversampleV = 1;
    cfg.PixelSnapH = true;
    float px = std::round(base * scale);
    if (haveFile) {
      io.Fonts->AddFontFromFileTTF(fontFile_.c_str(), px, &cfg, io.Fonts->GetGlyphRangesDefault());
    } else {
      cfg.SizePixels = px;
      io.Fonts->AddFontDefault(&cfg);
    }
  }
  io.Fonts->Build();
  // Device objects (shaders and the font texture) are made here rather than lazily in the
  // first frame, so that the atlas is uploaded while its pixels still exist.
  ImGui_ImplOpenGL3_DestroyDeviceObjects();
  ImGui_ImplOpenGL3_CreateDeviceObjects();
  // The pixels live on the GPU now; the CPU copies (alpha and RGBA) and the font file read
  // once per size are not needed again (a new scale builds everything afresh).
  io.Fonts->ClearTexData();
  io.Fonts->ClearInputData();
  fontScale_ = scale;
}

std::vector<float> Painter::atlasSizes() const {
  std::vector<float> out;
  for (ImFont* f : ImGui::GetIO().Fonts->Fonts) out.push_back(f->FontSize);
  return out;
}

ImFont* Painter::fontFor(float px) const {
  auto& fonts = ImGui::GetIO().Fonts->Fonts;
  for (ImFont* f : fonts)
    if (f->FontSize >= px - 0.5f) return f;
  return fonts.back();
}

void Painter::begin(int width, int height, float scale, float dt) {
  ImGui::SetCurrentContext(static_cast<ImGuiContext*>(context_));
  // Scale changes of up to 0.01 keep the current atlas, as a rebuild rasterises all the sizes
  // again.
  if (std::abs(scale - fontScale_) > 0.01f) buildFonts(scale);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(float(width), float(height));
  io.DisplayFramebufferScale = ImVec2(1, 1);
  // ImGui needs a positive time step, so a zero or negative dt counts as a 60th of a second.
  io.DeltaTime = dt > 0 ? dt : 1.f / 60.f;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  list_ = ImGui::GetForegroundDrawList();
}

void Painter::end() {
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  list_ = nullptr;
}

void Painter::rect(const Rect& r, Color c, float rounding) {
  list_->AddRectFilled({r.x, r.y}, {r.x + r.width, r.y + r.height}, col(c), rounding);
}

void Painter::rectOutline(const Rect& r, Color c, float thickness, float rounding) {
  list_->AddRect({r.x, r.y}, {r.x + r.width, r.y + r.height}, col(c), rounding, 0, thickness);
}

// The uv rectangle is in fractions of the texture: {0.5, 0, 0.5, 1} shows its right half.
void Painter::image(const Rect& r, const Texture& t, Color tint, Rect uv) {
  list_->AddImage(upload(t), {r.x, r.y}, {r.x + r.width, r.y + r.height}, {uv.x, uv.y},
                  {uv.x + uv.width, uv.y + uv.height}, col(tint));
}

void Painter::quad(const Vec2 (&p)[4], Color c) {
  list_->AddQuadFilled({p[0].x, p[0].y}, {p[1].x, p[1].y}, {p[2].x, p[2].y}, {p[3].x, p[3].y}, col(c));
}

// The corners go round the quad, starting at the one that shows the texture's (0, 0); swapping two
// would twist the image.
void Painter::imageQuad(const Vec2 (&p)[4], const Texture& t, Color tint) {
  list_->AddImageQuad(upload(t), {p[0].x, p[0].y}, {p[1].x, p[1].y}, {p[2].x, p[2].y}, {p[3].x, p[3].y}, {0, 0}, {1, 0},
                      {1, 1}, {0, 1}, col(tint));
}

void Painter::textAt(Vec2 topLeft, std::string_view s, float px, Color c) {
  if (s.empty() || px <= 0) return;
  // Whole-pixel positions keep the glyphs sharp.
  list_->AddText(fontFor(px), px, {std::round(topLeft.x), std::round(topLeft.y)}, col(c), s.data(),
                 s.data() + s.size());
}

Vec2 Painter::measure(std::string_view s, float px, float wrapWidth) const {
  ImFont* f = fontFor(px);
  ImVec2 v = f->CalcTextSizeA(px, 1e9f, wrapWidth, s.data(), s.data() + s.size());
  return {v.x, v.y};
}

void Painter::text(const Rect& r, std::string_view s, float px, Color c, TextAlign align, bool vcenter, bool wrap) {
  if (s.empty() || px <= 0) return;
  ImFont* f = fontFor(px);
  // The wrap width is at least one font size, so a very narrow box still has room to break lines;
  // 0 turns wrapping off in ImGui.
  float wrapW = wrap ? std::max(r.width, px) : 0;
  const char* b = s.data();
  const char* e = s.data() + s.size();
  ImVec2 size = f->CalcTextSizeA(px, 1e9f, wrapW, b, e);
  float y = vcenter ? r.y + (r.height - size.y) * 0.5f : r.y;
  if (align == TextAlign::Left || wrap) {
    float x = r.x;
    if (wrap && align != TextAlign::Left) {
      // Wrapped lines are placed one by one so that each is aligned in the box.
      const char* line = b;
      while (line < e) {
        // The wrap function wants a scale rather than a size: 20 px text on the 23 px font passes
        // about 0.87.
        const char* end = f->CalcWordWrapPositionA(px / f->FontSize, line, e, wrapW);
        // Moving on by at least one byte keeps the loop from stalling when nothing fits.
        if (end == line) end = line + 1;
        // The wrap position can lie beyond a newline, so the line is cut at the first one.
        const char* nl = static_cast<const char*>(memchr(line, '\n', size_t(end - line)));
        if (nl) end = nl;
        ImVec2 ls = f->CalcTextSizeA(px, 1e9f, 0, line, end);
        // In a box at x 100 and 200 wide, an 80 wide line starts at 160 when centred and at 220
        // when right-aligned.
        float lx = align == TextAlign::Center ? r.x + (r.width - ls.x) * 0.5f : r.x + r.width - ls.x;
        list_->AddText(f, px, {std::round(lx), std::round(y)}, col(c), line, end);
        y += px;
        line = end;
        while (line < e && (*line == ' ' || *line == '\n')) ++line;
      }
      return;
    }
    list_->AddText(f, px, {std::round(x), std::round(y)}, col(c), b, e, wrapW);
    return;
  }
  float x = align == TextAlign::Center ? r.x + (r.width - size.x) * 0.5f : r.x + r.width - size.x;
  list_->AddText(f, px, {std::round(x), std::round(y)}, col(c), b, e);
}

}  // namespace eng
