#include "engine/platform/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/frame_air.h"
#include "engine/platform/frustum.h"
#include "engine/platform/ground_tiles.h"
#include "engine/platform/instance_lights.h"
#include "engine/platform/material_atlas.h"
#include "engine/platform/primitive_mesh.h"
#include "engine/platform/scene_shaders.h"
#include "engine/platform/view_target.h"
#include "engine/render/camera.h"
#include "engine/render/lens_flare.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/occluder_fade.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/particle_simulator.h"
#include "engine/render/particle_system.h"
#include "engine/render/sky.h"
#include "engine/scene/scene_settings.h"

namespace eng {
namespace {

// 1024 texels over the 80 m shadow box is about 8 cm each, softened by the 4-tap filter;
// a larger map costs llvmpipe memory and fill time for little gain.
constexpr int kShadowSize = 1024;

GLuint compile(GLenum kind, const char* src) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  // A failed shader is logged and still returned, so the program that uses it then fails to link
  // and logs as well.
  if (!ok) {
    char buf[2048];
    glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
    logError(std::string("renderer: shader does not compile: ") + buf);
  }
  return s;
}

GLuint program(const char* vs, const char* fs) {
  GLuint p = glCreateProgram();
  GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
    logError(std::string("renderer: shader program does not link: ") + buf);
  }
  // An attached shader is only marked for deletion here and goes when the program is deleted.
  glDeleteShader(v);
  glDeleteShader(f);
  return p;
}

struct Instance {
  Mat4 model;
  Vec4 color;
  Vec4 emissive;   // w = 1 for water
  Vec4 material;   // base layer + 1 (0: none), 1 / its metres, detail layer + 1, 1 / its metres
  Vec4 material2;  // detail strength, bevel or thickness in metres (MeshRenderer::shapeOffset),
                   // see-through share (OccluderFade)
  Vec4 lamps;      // the lamps that reach it (InstanceLights: packed, count)
};
constexpr int kInstanceVec4s = int(sizeof(Instance) / sizeof(Vec4));
// The vertex attribute after the instance's: MeshVertex::bevel.
constexpr GLuint kBevelAttribute = GLuint(2 + kInstanceVec4s);

// A vao of 0 means nothing has been created yet. version is compared with a heightfield's own
// version to decide on a new upload; the fixed primitives leave it at 0.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
  uint32_t version = 0;
};

// Radius of the sphere around each primitive, before scale (Heightfield: never culled).
// Ends of the distance bands the opaque meshes are drawn in, metres from the eye to an
// object's nearest side; the last takes everything.
constexpr float kDepthBands[] = {15.f, 40.f, 1e30f};
// Radius past which an object counts as ground or wall rather than a thing in the view, metres.
constexpr float kLargeBound = 30.f;

constexpr float kBoundingRadius[kSharedPrimitiveCount] = {0.867f, 0.5f, 1.0f, 1.119f, 0.708f, 7.072f,
                                                           0.867f, 0.867f, 1.119f, 0.708f};


// The attribute offsets in the constructor follow this order: uv comes after one Vec3, colour
// after a Vec3 and a Vec2.
struct SpriteVertex {
  Vec3 pos;
  Vec2 uv;
  Vec4 color;
};

Vec3 rgb(Color c) { return {c.r, c.g, c.b}; }
Vec3 linear(Color c) { return FrameAir::linear(rgb(c)); }

// Normalised hue of a colour (its brightest channel at 1), for tinting the ambient light.
Vec3 tint(Vec3 c) { return c / std::max({c.r, c.g, c.b, 1e-4f}); }

}  // namespace

struct GlRenderer::Impl {
  GLuint meshProg = 0, fadeProg = 0, shadowProg = 0, skyProg = 0, spriteProg = 0;
  GLuint instanceVbo = 0, emptyVao = 0, spriteVao = 0, spriteVbo = 0;
  GLuint shadowFbo = 0, shadowTex = 0;
  GLuint materialTex = 0;  // texture array, one layer per MaterialAtlas layer
  // Two ways of reading the one array: base colours (twice anisotropic on high, so the
  // ground's lines stay sharp toward the horizon; four times looks the same and costs a
  // rasteriser on the CPU a third of the frame more) and detail layers (plain trilinear:
  // grime and broad patches carry no fine lines that anisotropy would keep).
  GLuint baseSampler = 0, detailSampler = 0;
  int samplerQuality = -1;  // the quality the samplers are set for
  int materialLayers = 0;  // layers allocated in materialTex
  MaterialAtlas atlas;
  std::array<GpuMesh, kSharedPrimitiveCount> prims;
  GpuMesh groundTiles;  // the Plane cut into tiles (GroundTiles), for large grounds under lamps
  std::unordered_map<ObjectId, GpuMesh> fields;  // heightfields by renderer id
  std::vector<Instance> instances;
  std::vector<SpriteVertex> sprites;

  void upload(GpuMesh& g, const PrimitiveMesh& m) {
    if (!g.vao) {
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ibo);
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.vertices.size() * sizeof(MeshVertex)), m.vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(sizeof(Vec3)));
    glEnableVertexAttribArray(kBevelAttribute);
    glVertexAttribPointer(kBevelAttribute, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(2 * sizeof(Vec3)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * sizeof(uint32_t)), m.indices.data(),
                 GL_STATIC_DRAW);
    // Per-instance attributes come from the shared instance buffer.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    for (int i = 0; i < kInstanceVec4s; ++i) {
      glEnableVertexAttribArray(GLuint(2 + i));
      glVertexAttribPointer(GLuint(2 + i), 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(sizeof(Vec4) * size_t(i)));
      glVertexAttribDivisor(GLuint(2 + i), 1);
    }
    glBindVertexArray(0);
    g.count = GLsizei(m.indices.size());
  }

  ViewTarget msaaView, scaledView;
  // A rasteriser on the CPU shades every sample of a multisampled target on its own, which
  // costs it some twenty times the frame; it draws high quality without multisampling.
  bool softwareRaster = false;

  // Uploads the atlas layers loaded since the last frame, growing the array when needed.
  void syncMaterials() {
    atlas.refresh();
    std::vector<int> fresh = atlas.takeNew();
    if (fresh.empty()) return;
    const int side = MaterialAtlas::kSide;
    if (atlas.layerCount() > materialLayers) {
      // Room for every layer the atlas may hold, so the array is made once per run.
      if (!materialTex) glGenTextures(1, &materialTex);
      glBindTexture(GL_TEXTURE_2D_ARRAY, materialTex);
      glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_SRGB8_ALPHA8, side, side, MaterialAtlas::kMaxLayers, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, nullptr);
      materialLayers = MaterialAtlas::kMaxLayers;
      fresh.clear();
      for (int i = 0; i < atlas.layerCount(); ++i) fresh.push_back(i);
    }
    glBindTexture(GL_TEXTURE_2D_ARRAY, materialTex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (int layer : fresh)
      glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, side, side, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                      atlas.pixels(layer).data());
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
  }

  // Sets how the material array is read for `high` quality; a change of quality takes
  // effect on the next frame.
  void setSamplers(bool high) {
    if (!baseSampler) {
      glGenSamplers(1, &baseSampler);
      glGenSamplers(1, &detailSampler);
      for (GLuint smp : {baseSampler, detailSampler}) {
        glSamplerParameteri(smp, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glSamplerParameteri(smp, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(smp, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glSamplerParameteri(smp, GL_TEXTURE_WRAP_T, GL_REPEAT);
      }
    }
    if (samplerQuality == int(high)) return;
    samplerQuality = int(high);
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic"))
      glSamplerParameterf(baseSampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, high ? 2.f : 1.f);
  }

  // The material of one renderer as its instance carries it.
  Vec4 material(const MeshRenderer& r, Vec4& extra) {
    const int base = atlas.layerOf(r.texture), detail = atlas.layerOf(r.detailTexture);
    auto repeat = [](float metres) { return metres > 1e-3f ? 1.f / metres : 1.f; };
    extra = Vec4(clamp01(r.detailStrength), 0, 0, 0);
    return {float(base + 1), repeat(r.textureScale), float(detail + 1), repeat(r.detailScale)};
  }

  // Orders `list` by `dist`, nearest first (the two stay paired).
  static void sortNearFirst(std::vector<Instance>& list, std::vector<float>& dist) {
    std::vector<std::pair<float, Instance>> both(list.size());
    for (size_t i = 0; i < list.size(); ++i) both[i] = {dist[i], list[i]};
    std::stable_sort(both.begin(), both.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < both.size(); ++i) dist[i] = both[i].first, list[i] = both[i].second;
  }

  // Draws `n` instances of `g`, or of its `count` indices from index `first`.
  void drawInstances(const GpuMesh& g, const Instance* data, size_t n, RenderStats& st, uint32_t first = 0,
                     GLsizei count = 0) {
    if (!n || !g.count) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(n * sizeof(Instance)), data, GL_STREAM_DRAW);
    glBindVertexArray(g.vao);
    glDrawElementsInstanced(GL_TRIANGLES, count ? count : g.count, GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(size_t(first) * sizeof(uint32_t)), GLsizei(n));
    st.drawCalls++;
  }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.meshProg = program(SceneShaders::meshVs, SceneShaders::meshFs);
  {
    std::string fs = SceneShaders::meshFs;
    fs.insert(fs.find('\n') + 1, "#define SEE_THROUGH\n");
    m.fadeProg = program(SceneShaders::meshVs, fs.c_str());
  }
  m.shadowProg = program(SceneShaders::shadowVs, SceneShaders::shadowFs);
  m.skyProg = program(SceneShaders::skyVs, SceneShaders::skyFs);
  m.spriteProg = program(SceneShaders::spriteVs, SceneShaders::spriteFs);
  if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) {
    const std::string r = name;
    for (const char* cpu : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
      if (r.find(cpu) != std::string::npos) m.softwareRaster = true;
  }
  glGenBuffers(1, &m.instanceVbo);
  glGenVertexArrays(1, &m.emptyVao);
  for (int p = 0; p < kSharedPrimitiveCount; ++p) m.upload(m.prims[size_t(p)], PrimitiveMesh::get(Primitive(p)));
  m.upload(m.groundTiles, GroundTiles::mesh());

  glGenVertexArrays(1, &m.spriteVao);
  glGenBuffers(1, &m.spriteVbo);
  glBindVertexArray(m.spriteVao);
  glBindBuffer(GL_ARRAY_BUFFER, m.spriteVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(sizeof(Vec3)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                        reinterpret_cast<void*>(sizeof(Vec3) + sizeof(Vec2)));
  glBindVertexArray(0);

  glGenTextures(1, &m.shadowTex);
  glBindTexture(GL_TEXTURE_2D, m.shadowTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &m.shadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, m.shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m.shadowTex, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GlRenderer::~GlRenderer() {
  Impl& m = *impl_;
  auto drop = [](GpuMesh& g) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
  };
  for (auto& g : m.prims)
    if (g.vao) drop(g);
  drop(m.groundTiles);
  for (auto& [id, g] : m.fields) drop(g);
  glDeleteBuffers(1, &m.instanceVbo);
  glDeleteBuffers(1, &m.spriteVbo);
  glDeleteVertexArrays(1, &m.spriteVao);
  glDeleteVertexArrays(1, &m.emptyVao);
  glDeleteFramebuffers(1, &m.shadowFbo);
  glDeleteTextures(1, &m.shadowTex);
  glDeleteTextures(1, &m.materialTex);
  if (m.baseSampler) glDeleteSamplers(1, &m.baseSampler);
  if (m.detailSampler) glDeleteSamplers(1, &m.detailSampler);
  m.msaaView.drop();
  m.scaledView.drop();
  for (GLuint p : {m.meshProg, m.fadeProg, m.shadowProg, m.skyProg, m.spriteProg}) glDeleteProgram(p);
}

void GlRenderer::setRenderScale(float s) { renderScale_ = std::isfinite(s) ? std::clamp(s, 0.5f, 1.f) : 1.f; }

void GlRenderer::draw(World& world, int windowWidth, int windowHeight, float time) {
  Impl& m = *impl_;
  stats_ = {};
  Camera::setScreenSize(windowWidth, windowHeight);
  const SceneSettingsData& scene = SceneSettings::of(world).data;
  Camera* cam = Camera::rendering(world);
  const OccluderFade* fade = OccluderFade::forCamera(cam);
  ParticleSimulator::of(world).markDrawn();
  const bool high = quality_ == RenderQuality::High;
  // The view's own size: the window's, or less at a render scale below 1.
  const int width = std::max(1, int(std::lround(float(windowWidth) * renderScale_)));
  const int height = std::max(1, int(std::lround(float(windowHeight) * renderScale_)));
  const bool scaled =
      cam && (width != windowWidth || height != windowHeight) && m.scaledView.bind(width, height, 0, "render scale");
  const GLuint viewTarget = scaled ? m.scaledView.fbo() : 0;
  const bool msaa = cam && high && !m.softwareRaster && m.msaaView.bind(width, height, 4, "multisampled");
  const GLuint target = msaa ? m.msaaView.fbo() : viewTarget;
  if (!msaa) glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  Color bg = cam ? cam->backgroundColor : scene.skyColor;
  glClearColor(bg.r, bg.g, bg.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!cam) return;
  const Sky* skyLook = Sky::active(world);
  const FrameAir air = FrameAir::of(skyLook, scene);

  Mat4 view = cam->viewMatrix(), proj = cam->projectionMatrix(), viewProj = proj * view;
  Vec3 eye = cam->transform().position();
  Light* sun = Light::mainLight(world);
  Vec3 lightDir = sun ? glm::normalize(sun->transform().forward()) : glm::normalize(Vec3(0.3f, -1, 0.4f));
  Vec3 lightColor = sun ? linear(sun->color) * sun->intensity : Vec3(0);
  // Hemisphere ambient: sky light from above, light thrown back by the ground from below.
  const Vec3 ambient = linear(scene.ambientLight);
  const Vec3 skyUp = ambient * 1.5f * glm::mix(Vec3(1), tint(air.zenith), 0.5f);
  const Vec3 skyDown = ambient * 0.6f * glm::mix(Vec3(1), tint(air.ground), 0.6f);

  // The shadow map covers an orthographic box along the light, centred a little ahead of
  // the camera.
  Mat4 lightViewProj(1);
  bool shadows = shadows_ && sun && sun->shadows;
  if (shadows) {
    Vec3 centre = eye + cam->transform().forward() * 25.f;
    float radius = 40;
    Vec3 up = std::abs(lightDir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    Mat4 lv = glm::lookAt(centre - lightDir * 100.f, centre, up);
    // Snap to texels so shadows do not shimmer as the camera moves.
    float texel = radius * 2 / float(kShadowSize);
    Vec4 origin = lv * Vec4(0, 0, 0, 1);
    Vec2 snap = Vec2(std::floor(origin.x / texel) * texel, std::floor(origin.y / texel) * texel) - Vec2(origin);
    lv = glm::translate(Mat4(1), Vec3(snap, 0)) * lv;
    lightViewProj = glm::ortho(-radius, radius, -radius, radius, 1.f, 250.f) * lv;
  }
  Frustum camFrustum(viewProj), lightFrustum(lightViewProj);

  // The lamps nearest the eye light this view; each object carries those that reach it.
  Vec4 lampPos[Light::kMaxLocal], lampCol[Light::kMaxLocal];
  Vec3 lampDir[Light::kMaxLocal];
  int localCount = 0;
  for (Light* l : Light::nearest(world, eye, 8 * Light::kMaxLocal)) {
    if (localCount == Light::kMaxLocal) break;
    // A lamp that gives no light (a storm's flash between strikes) takes no place.
    if (l->intensity <= 0 || glm::dot(rgb(l->color), Vec3(1)) <= 0) continue;
    if (!camFrustum.touches(l->transform().position(), l->range)) continue;
    lampPos[localCount] = Vec4(l->transform().position(), l->range);
    const float halfCos = std::cos(glm::radians(std::clamp(l->spotAngle, 1.f, 179.f) * 0.5f));
    lampCol[localCount] = Vec4(linear(l->color) * l->intensity, l->type == LightType::Spot ? halfCos : -2.f);
    lampDir[localCount] = glm::normalize(l->transform().forward());
    ++localCount;
  }
  static_assert(Light::kMaxLocal <= InstanceLights::kMax);
  const Vec2 allLamps = InstanceLights::all(localCount);

  // Gather mesh renderers: opaque instances per primitive (seen by the camera, and casting
  // into the shadow box), the rest sorted later. Heightfields are never culled.
  std::array<std::vector<Instance>, kSharedPrimitiveCount> opaque, casters;
  std::array<std::vector<float>, kSharedPrimitiveCount> opaqueDist;  // distance of each opaque instance from the eye
  struct Blended {
    float dist;
    Primitive prim;
    const MeshRenderer* r;
    Instance inst;
  };
  std::vector<Blended> blended;
  std::vector<std::pair<const MeshRenderer*, Instance>> fields;
  std::vector<Instance> grounds;  // large planes drawn in tiles, each with its own lamps
  std::array<std::vector<Instance>, kSharedPrimitiveCount> faded;  // opaque meshes partly see-through
  for (MeshRenderer* r : world.findObjectsOfType<MeshRenderer>()) {
    Instance in{r->transform().localToWorldMatrix(),
                Vec4(r->color.r, r->color.g, r->color.b, r->color.a * clamp01(r->alpha)),
                Vec4(r->emissive.r, r->emissive.g, r->emissive.b, r->water ? 1.f : 0.f), Vec4(0), Vec4(0), Vec4(0)};
    in.material = m.material(*r, in.material2);
    in.material2.y = r->shapeOffset(
        Vec3(glm::length(Vec3(in.model[0])), glm::length(Vec3(in.model[1])), glm::length(Vec3(in.model[2]))));
    if (fade) in.material2.z = fade->seeThrough(*r);
    stats_.meshes++;
    if (r->mesh == Primitive::Heightfield) {
      GpuMesh& g = m.fields[r->id()];
      if (g.version != r->heightsVersion()) {
        m.upload(g, PrimitiveMesh::heightfield(*r));
        g.version = r->heightsVersion();
      }
      in.lamps = Vec4(allLamps, 0, 0);
      if (in.color.a >= 1 && !r->water) {
        fields.push_back({r, in});
        continue;
      }
    }
    Vec3 centre(in.model[3]);
    float scale =
        std::max({glm::length(Vec3(in.model[0])), glm::length(Vec3(in.model[1])), glm::length(Vec3(in.model[2]))});
    float bound = r->mesh == Primitive::Heightfield ? 1e9f : kBoundingRadius[size_t(r->mesh)] * scale;
    bool seen = camFrustum.touches(centre, bound);
    if (r->mesh != Primitive::Heightfield) {
      // A bevel moves the surface by its offset, and the water rises a few centimetres as it waves.
      const float reach = bound + 2 * std::abs(in.material2.y) + (r->water ? 0.1f : 0.f);
      const Vec2 lamps = InstanceLights::reaching(lampPos, localCount, centre, reach);
      in.lamps = Vec4(lamps, 0, 0);
    }
    if (in.color.a < 1 || r->water) {
      if (seen) blended.push_back({glm::distance(eye, centre), r->mesh, r, in});
      continue;
    }
    if (r->mesh == Primitive::Heightfield) continue;
    if (seen && r->mesh == Primitive::Plane && bound > kLargeBound && localCount > 0) {
      grounds.push_back(in);
    } else if (seen && in.material2.z > 0) {
      faded[size_t(r->mesh)].push_back(in);
    } else if (seen) {
      // A ground or a wall larger than the bands lies behind most things: drawn last.
      opaque[size_t(r->mesh)].push_back(in);
      opaqueDist[size_t(r->mesh)].push_back(bound > kLargeBound ? 1e29f : glm::distance(eye, centre) - bound);
    }
    if (shadows && r->castShadows && lightFrustum.touches(centre, bound)) casters[size_t(r->mesh)].push_back(in);
  }

  // Shadow map.
  if (shadows) {
    glBindFramebuffer(GL_FRAMEBUFFER, m.shadowFbo);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.f);
    glUseProgram(m.shadowProg);
    glUniformMatrix4fv(glGetUniformLocation(m.shadowProg, "uLightViewProj"), 1, GL_FALSE, &lightViewProj[0][0]);
    for (int p = 0; p < kSharedPrimitiveCount; ++p)
      m.drawInstances(m.prims[size_t(p)], casters[size_t(p)].data(), casters[size_t(p)].size(), stats_);
    for (auto& [r, in] : fields)
      if (r->castShadows) m.drawInstances(m.fields[r->id()], &in, 1, stats_);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
  }
  m.syncMaterials();
  m.setSamplers(high);

  // Opaque meshes.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the view flips handedness: outward faces wind clockwise on screen
  // Both mesh programs take the frame's values; the plain one is left in use.
  for (GLuint mp : {m.fadeProg, m.meshProg}) {
    glUseProgram(mp);
    glUniformMatrix4fv(glGetUniformLocation(mp, "uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    glUniformMatrix4fv(glGetUniformLocation(mp, "uLightViewProj"), 1, GL_FALSE, &lightViewProj[0][0]);
    glUniform3fv(glGetUniformLocation(mp, "uLightDir"), 1, &lightDir[0]);
    glUniform3fv(glGetUniformLocation(mp, "uLightColor"), 1, &lightColor[0]);
    glUniform3fv(glGetUniformLocation(mp, "uSkyUp"), 1, &skyUp[0]);
    glUniform3fv(glGetUniformLocation(mp, "uSkyDown"), 1, &skyDown[0]);
    glUniform1i(glGetUniformLocation(mp, "uQuality"), high ? 1 : 0);
    glUniform3fv(glGetUniformLocation(mp, "uEye"), 1, &eye[0]);
    glUniform1f(glGetUniformLocation(mp, "uTime"), time);
    glUniform1i(glGetUniformLocation(mp, "uFogMode"), air.fogMode);
    glUniform3fv(glGetUniformLocation(mp, "uFogColor"), 1, &air.fogColor[0]);
    Vec3 fog(air.fogDensity, air.fogStart, air.fogEnd);
    glUniform3fv(glGetUniformLocation(mp, "uFog"), 1, &fog[0]);
    glUniform1i(glGetUniformLocation(mp, "uShadows"), shadows ? 1 : 0);
    {
      const GLsizei n = GLsizei(localCount);
      glUniform1i(glGetUniformLocation(mp, "uLocalCount"), n);
      if (n) {
        glUniform4fv(glGetUniformLocation(mp, "uLocalPos"), n, &lampPos[0][0]);
        glUniform4fv(glGetUniformLocation(mp, "uLocalColor"), n, &lampCol[0][0]);
        glUniform3fv(glGetUniformLocation(mp, "uLocalDir"), n, &lampDir[0][0]);
      }
      stats_.lights = localCount;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m.shadowTex);
    glUniform1i(glGetUniformLocation(mp, "uShadowMap"), 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D_ARRAY, m.materialTex);
    glBindSampler(1, m.baseSampler);
    glUniform1i(glGetUniformLocation(mp, "uMaterials"), 1);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D_ARRAY, m.materialTex);
    glBindSampler(2, m.detailSampler);
    glUniform1i(glGetUniformLocation(mp, "uDetails"), 2);
    glActiveTexture(GL_TEXTURE0);
  }
  // Near to far, so that the depth test turns away hidden pixels before they are shaded: each
  // primitive's instances sorted by distance and drawn in bands, every primitive's near band
  // before any far one; the ground last, behind nearly everything.
  for (int p = 0; p < kSharedPrimitiveCount; ++p) m.sortNearFirst(opaque[size_t(p)], opaqueDist[size_t(p)]);
  std::array<size_t, kSharedPrimitiveCount> next{};
  for (float bandEnd : kDepthBands)
    for (int p = 0; p < kSharedPrimitiveCount; ++p) {
      const std::vector<float>& d = opaqueDist[size_t(p)];
      size_t from = next[size_t(p)], to = from;
      while (to < d.size() && d[to] < bandEnd) ++to;
      m.drawInstances(m.prims[size_t(p)], opaque[size_t(p)].data() + from, to - from, stats_);
      next[size_t(p)] = to;
    }
  for (auto& [r, in] : fields) m.drawInstances(m.fields[r->id()], &in, 1, stats_);
  for (Instance in : grounds)
    for (const GroundTiles::Run& run : GroundTiles::runs(in.model, lampPos, localCount)) {
      in.lamps = Vec4(run.lamps, 0, 0);
      m.drawInstances(m.groundTiles, &in, 1, stats_, run.first, GLsizei(run.count));
    }
  glUseProgram(m.fadeProg);
  for (int p = 0; p < kSharedPrimitiveCount; ++p)
    m.drawInstances(m.prims[size_t(p)], faded[size_t(p)].data(), faded[size_t(p)].size(), stats_);

  // Sky, after the opaque meshes so that only the pixels they leave open are shaded.
  glDisable(GL_CULL_FACE);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  {
    const GLuint sp = m.skyProg;
    glUseProgram(sp);
    Mat4 inv = glm::inverse(viewProj);
    glUniformMatrix4fv(glGetUniformLocation(sp, "uInvViewProj"), 1, GL_FALSE, &inv[0][0]);
    glUniform3fv(glGetUniformLocation(sp, "uEye"), 1, &eye[0]);
    glUniform3fv(glGetUniformLocation(sp, "uZenith"), 1, &air.zenith[0]);
    glUniform3fv(glGetUniformLocation(sp, "uHorizon"), 1, &air.horizon[0]);
    // The far land is lit as a flat, unshadowed patch of ground would be.
    Vec3 ground = air.farLand ? air.ground * (skyUp + lightColor * std::max(0.f, -lightDir.y)) : air.ground;
    glUniform3fv(glGetUniformLocation(sp, "uGround"), 1, &ground[0]);
    glUniform1i(glGetUniformLocation(sp, "uFarLand"), air.farLand ? 1 : 0);
    Vec3 toSun = -lightDir;
    glUniform3fv(glGetUniformLocation(sp, "uSunDir"), 1, &toSun[0]);
    glUniform3fv(glGetUniformLocation(sp, "uSunColor"), 1, &lightColor[0]);
    glUniform1f(glGetUniformLocation(sp, "uSunCos"), air.sunCos);
    glUniform3fv(glGetUniformLocation(sp, "uCloudColor"), 1, &air.cloudColor[0]);
    glUniform1f(glGetUniformLocation(sp, "uCloudCover"), high ? air.cloudCover : 0.f);
    Vec2 drift(time * (skyLook ? skyLook->cloudSpeed : 0.f), 0);
    glUniform2fv(glGetUniformLocation(sp, "uCloudOffset"), 1, &drift[0]);
    Vec4 skyFog(air.fogDensity, air.fogStart, air.fogEnd, skyLook ? skyLook->groundHeight : 0.f);
    glUniform4fv(glGetUniformLocation(sp, "uFog"), 1, &skyFog[0]);
    glUniform1i(glGetUniformLocation(sp, "uFogMode"), air.fogMode);
    glBindVertexArray(m.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    stats_.drawCalls++;
  }
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glUseProgram(m.fadeProg);

  // Translucent meshes and water, far to near, without writing depth.
  std::sort(blended.begin(), blended.end(), [](const Blended& a, const Blended& b) { return a.dist > b.dist; });
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (auto& b : blended) {
    const GpuMesh& g = b.prim == Primitive::Heightfield ? m.fields[b.r->id()] : m.prims[size_t(b.prim)];
    m.drawInstances(g, &b.inst, 1, stats_);
  }

  // Particles: camera-facing quads.
  glDisable(GL_CULL_FACE);
  m.sprites.clear();
  Vec3 right = cam->transform().right(), upv = cam->transform().up();
  auto billboard = [&](const Particle& p) {
    Vec3 r = right * (p.size * 0.5f), u = upv * (p.size * 0.5f);
    Color c = p.drawColor();
    Vec4 col(c.r, c.g, c.b, c.a);
    SpriteVertex v[6] = {{p.position - r - u, {0, 0}, col}, {p.position + r - u, {1, 0}, col},
                         {p.position + r + u, {1, 1}, col}, {p.position - r - u, {0, 0}, col},
                         {p.position + r + u, {1, 1}, col}, {p.position - r + u, {0, 1}, col}};
    m.sprites.insert(m.sprites.end(), v, v + 6);
    stats_.particles++;
  };
  // A streak runs from the particle back along its motion, as wide as the particle.
  auto streak = [&](const Particle& p, float seconds) {
    Vec3 tail = p.position - p.velocity * seconds;
    Vec3 along = tail - p.position;
    Vec3 side = glm::cross(along, p.position - eye);
    float len = glm::length(side);
    if (len < 1e-6f) return billboard(p);
    side *= p.size * 0.5f / len;
    Color c = p.drawColor();
    Vec4 col(c.r, c.g, c.b, c.a);
    SpriteVertex v[6] = {{p.position - side, {0, 0.5f}, col}, {p.position + side, {1, 0.5f}, col},
                         {tail + side, {1, 1}, col},           {p.position - side, {0, 0.5f}, col},
                         {tail + side, {1, 1}, col},           {tail - side, {0, 1}, col}};
    m.sprites.insert(m.sprites.end(), v, v + 6);
    stats_.particles++;
  };
  for (ParticleSystem* ps : world.findObjectsOfType<ParticleSystem>()) {
    if (ps->stretch > 0)
      for (const Particle& p : ps->particles()) streak(p, ps->stretch);
    else
      for (const Particle& p : ps->particles()) billboard(p);
  }
  for (ParticleEmitter* pe : world.findObjectsOfType<ParticleEmitter>())
    for (const Particle& p : pe->particles()) billboard(p);
  glUseProgram(m.spriteProg);
  glUniform1i(glGetUniformLocation(m.spriteProg, "uRing"), 0);
  auto flush = [&](const Mat4& vp) {
    if (m.sprites.empty()) return;
    glUniformMatrix4fv(glGetUniformLocation(m.spriteProg, "uViewProj"), 1, GL_FALSE, &vp[0][0]);
    glBindVertexArray(m.spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.spriteVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.sprites.size() * sizeof(SpriteVertex)), m.sprites.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(m.sprites.size()));
    stats_.drawCalls++;
    m.sprites.clear();
  };
  flush(viewProj);

  // Lens flares: additive sprites in screen space along the line through the centre.
  glDisable(GL_DEPTH_TEST);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  float dt = world.time().unscaledDeltaTime;
  Mat4 screen = glm::ortho(0.f, float(windowWidth), 0.f, float(windowHeight));
  for (LensFlare* f : world.findObjectsOfType<LensFlare>()) {
    Vec3 at = f->directional ? eye - f->transform().forward() * (cam->farClipPlane * 0.9f) : f->transform().position();
    Vec3 s = cam->worldToScreenPoint(at);
    bool onScreen = s.z > 0 && s.x >= 0 && s.y >= 0 && s.x <= float(windowWidth) && s.y <= float(windowHeight);
    f->fade(onScreen, dt);
    float k = f->visibility * f->brightness;
    if (k <= 0.001f || s.z <= 0) continue;
    Vec2 p(s.x, s.y), c(float(windowWidth) * 0.5f, float(windowHeight) * 0.5f);
    float unit = float(std::min(windowWidth, windowHeight));
    const struct {
      float t, size, alpha;
    } parts[] = {{0, 0.5f, 0.5f},    {0, 0.12f, 0.9f},    {0.5f, 0.06f, 0.5f},
                 {0.9f, 0.1f, 0.4f}, {1.3f, 0.04f, 0.6f}, {1.7f, 0.16f, 0.3f}};
    for (auto& part : parts) {
      Vec2 q = p + (c - p) * part.t;
      float h = unit * part.size * 0.5f * std::max(k, 0.2f);
      Vec4 col(f->color.r, f->color.g, f->color.b, part.alpha * clamp01(k));
      SpriteVertex v[6] = {{{q.x - h, q.y - h, 0}, {0, 0}, col}, {{q.x + h, q.y - h, 0}, {1, 0}, col},
                           {{q.x + h, q.y + h, 0}, {1, 1}, col}, {{q.x - h, q.y - h, 0}, {0, 0}, col},
                           {{q.x + h, q.y + h, 0}, {1, 1}, col}, {{q.x - h, q.y + h, 0}, {0, 1}, col}};
      m.sprites.insert(m.sprites.end(), v, v + 6);
    }
  }
  flush(screen);

  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  glUseProgram(0);
  glBindSampler(1, 0);
  glBindSampler(2, 0);
  if (msaa) {
    // Resolve the smoothed view into the window (or the scaled view), where the UI is drawn over it.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.msaaView.fbo());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, viewTarget);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  if (scaled) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.scaledView.fbo());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glViewport(0, 0, windowWidth, windowHeight);
}

}  // namespace eng
