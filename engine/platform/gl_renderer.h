// Draws a World with OpenGL 3.3 core from its rendering camera: the level's Sky (or a gradient), every enabled
// MeshRenderer of an active object (opaque ones instanced per primitive and drawn near to far,
// translucent ones and water sorted back to front), a shadow map from the main light, the scene's ambient light
// and fog, the point and spot lights nearest the eye, particle billboards (stretched along
// their motion when the effect asks) and lens-flare sprites. The program calls it once per frame
// with a current GL context; 2D (UI and overlay) is drawn afterwards by the Painter. Meshes
// take material textures from one texture array; shading is done in linear light.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class World;
class MeshRenderer;
class Camera;

/// Per-frame counts, for benchmarks and the diagnostics overlay.
struct RenderStats {
  int meshes = 0;     ///< mesh renderers drawn
  int drawCalls = 0;  ///< GL draw calls issued
  int particles = 0;  ///< billboards drawn
  int lights = 0;     ///< point and spot lights lighting the view
};

/// How much of the costly drawing is done: Low keeps today's frame cost (plain 4-tap
/// shadows, base textures only, no clouds, no multisampling); High adds 4x multisampling
/// (not on a rasteriser that runs on the CPU, where it costs twenty times the frame), wider
/// soft shadow edges, detail textures and clouds.
enum class RenderQuality { Low, High };

/// The 3D renderer. Create after the GL context; destroy before it.
class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  /// Shadows from the main light (on by default; a 1024 map covering 80 m around the view).
  void setShadows(bool on) { shadows_ = on; }
  /// Quality of the next frames (High by default).
  void setQuality(RenderQuality q) { quality_ = q; }
  RenderQuality quality() const { return quality_; }
  /// Share of the window's width and height the 3D view is drawn at (0.5..1, 1 by default);
  /// below 1 the view is stretched over the window smoothly, so a slow machine shades fewer
  /// pixels while the UI drawn afterwards stays at full size.
  void setRenderScale(float s);
  float renderScale() const { return renderScale_; }
  /// Draws the world into the current framebuffer of `width` x `height` pixels. With no
  /// rendering camera only the background is cleared.
  void draw(World& world, int width, int height, float time);
  const RenderStats& stats() const { return stats_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool shadows_ = true;
  RenderQuality quality_ = RenderQuality::High;
  float renderScale_ = 1;
  RenderStats stats_;
};

}  // namespace eng
