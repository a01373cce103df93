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
#include "engine/platform/primitive_mesh.h"
#include "engine/render/camera.h"
#include "engine/render/lens_flare.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/particle_simulator.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene_settings.h"

namespace eng {

namespace {

// 1024 texels over the 80 m shadow box is about 8 cm each, softened by the 4-tap filter;
// a larger map costs llvmpipe memory and fill time for little gain.
constexpr int kShadowSize = 1024;

const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aM0;
layout(location = 3) in vec4 aM1;
layout(location = 4) in vec4 aM2;
layout(location = 5) in vec4 aM3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aEmissive;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uTime;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out vec4 vEmissive;
out vec4 vShadow;
void main() {
  mat4 model = mat4(aM0, aM1, aM2, aM3);
  vec4 world = model * vec4(aPos, 1.0);
  if (aEmissive.w > 0.5) world.y += 0.04 * sin(uTime * 1.7 + world.x * 0.6 + world.z * 0.4);
  // Model = rotation x scale: dividing by the squared column lengths gives the normal matrix.
  vec3 s2 = vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz), dot(model[2].xyz, model[2].xyz));
  vNormal = mat3(model) * (aNormal / max(s2, vec3(1e-8)));
  vWorld = world.xyz;
  vColor = aColor;
  vEmissive = aEmissive;
  vShadow = uLightViewProj * world;
  gl_Position = uViewProj * world;
}
)";

const char* kMeshFs = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in vec4 vEmissive;
in vec4 vShadow;
uniform vec3 uLightDir;     // direction the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec4 uFogColor;     // a = 0: no fog
uniform vec3 uFog;          // density, start, end
uniform int uFogMode;       // 0 none, 1 linear + exp blend
uniform sampler2DShadow uShadowMap;
uniform int uShadows;
uniform float uTime;
// Point and spot lights: position and range; colour times intensity and the cosine of the
// spot's half angle (-2 for a point light); the spot's direction.
uniform int uLocalCount;
uniform vec4 uLocalPos[8];
uniform vec4 uLocalColor[8];
uniform vec3 uLocalDir[8];
out vec4 fragColor;
vec3 localLight(vec3 n) {
  vec3 sum = vec3(0.0);
  for (int i = 0; i < uLocalCount; ++i) {
    vec3 toLight = uLocalPos[i].xyz - vWorld;
    float d = length(toLight);
    float range = uLocalPos[i].w;
    if (d >= range) continue;
    vec3 l = toLight / max(d, 1e-4);
    // Falls with distance relative to the range, reaching zero smoothly at the range, so a
    // lamp of 10 m and a flash of 400 m look alike at the same share of their reach.
    float x2 = (d * d) / (range * range);
    float k = clamp(1.0 - x2, 0.0, 1.0);
    float att = k * k / (1.0 + 8.0 * x2);
    float cone = 1.0;
    if (uLocalColor[i].w > -1.5) {
      float c = dot(-l, uLocalDir[i]);
      cone = smoothstep(uLocalColor[i].w, mix(uLocalColor[i].w, 1.0, 0.25), c);
    }
    // A little wrap so faces turned slightly away still catch the glow.
    float diff = clamp((dot(n, l) + 0.2) / 1.2, 0.0, 1.0);
    sum += uLocalColor[i].rgb * diff * att * cone;
  }
  return sum;
}
float shadowFactor(vec3 n) {
  if (uShadows == 0) return 1.0;
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  float bias = 0.0015 + 0.003 * (1.0 - abs(dot(n, -uLightDir)));
  vec2 texel = vec2(1.0 / 1024.0);
  float s = 0.0;
  s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * texel, p.z - bias));
  s += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * texel, p.z - bias));
  s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * texel, p.z - bias));
  s += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * texel, p.z - bias));
  return s * 0.25;
}
void main() {
  vec3 n = normalize(vNormal);
  bool water = vEmissive.w > 0.5;
  if (water) n = normalize(n + 0.08 * vec3(sin(vWorld.x * 1.3 + uTime * 2.1), 0.0, cos(vWorld.z * 1.1 + uTime * 1.6)));
  float diff = max(dot(n, -uLightDir), 0.0);
  float sh = shadowFactor(n);
  // A little sky light from above keeps shaded sides readable.
  float hemi = 0.5 + 0.5 * n.y;
  vec3 lit = vColor.rgb * (uAmbient * (0.6 + 0.6 * hemi) + uLightColor * diff * sh + localLight(n));
  vec3 viewDir = normalize(vWorld - uEye);
  if (water) {
    vec3 h = normalize(-uLightDir - viewDir);
    lit += uLightColor * pow(max(dot(n, h), 0.0), 60.0) * 0.6 * sh;
  }
  lit += vEmissive.rgb;
  if (uFogMode == 1) {
    float d = length(vWorld - uEye);
    float lin = clamp((d - uFog.y) / max(uFog.z - uFog.y, 1e-3), 0.0, 1.0);
    float ex = 1.0 - exp(-uFog.x * d);
    float f = max(lin, ex);
    lit = mix(lit, uFogColor.rgb, f);
  }
  fragColor = vec4(lit, vColor.a);
}
)";

const char* kShadowVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 aM0;
layout(location = 3) in vec4 aM1;
layout(location = 4) in vec4 aM2;
layout(location = 5) in vec4 aM3;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * mat4(aM0, aM1, aM2, aM3) * vec4(aPos, 1.0); }
)";

const char* kShadowFs = R"(#version 330 core
void main() {}
)";

const char* kSkyVs = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 0.9999, 1.0);
}
)";

const char* kSkyFs = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;   // toward the sun
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec4 near = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
  float up = dir.y;
  vec3 c = up > 0.0 ? mix(uHorizon, uSky, pow(clamp(up, 0.0, 1.0), 0.6)) : mix(uHorizon, uGround, clamp(-up * 4.0, 0.0, 1.0));
  float sun = max(dot(dir, uSunDir), 0.0);
  c += uSunColor * (pow(sun, 600.0) * 2.0 + pow(sun, 12.0) * 0.15);
  fragColor = vec4(c, 1.0);
}
)";

// Billboards and flare sprites: position, uv, colour; the fragment fades to the rim.
const char* kSpriteVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kSpriteFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform int uRing;
out vec4 fragColor;
void main() {
  float r = length(vUv * 2.0 - 1.0);
  float a = uRing == 1 ? smoothstep(1.0, 0.75, r) * smoothstep(0.45, 0.7, r) + 0.25 * (1.0 - r) : 1.0 - smoothstep(0.2, 1.0, r);
  if (a <= 0.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * clamp(a, 0.0, 1.0));
}
)";

GLuint compile(GLenum kind, const char* src) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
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
  glDeleteShader(v);
  glDeleteShader(f);
  return p;
}

struct Instance {
  Mat4 model;
  Vec4 color;
  Vec4 emissive;  // w = 1 for water
};

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
  uint32_t version = 0;
};

// Radius of the sphere around each primitive, before scale (Heightfield: never culled).
constexpr float kBoundingRadius[7] = {0.867f, 0.5f, 1.0f, 1.119f, 0.708f, 7.072f, 0};

// The six planes of a view-projection's clip volume, for sphere tests.
struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& m) {
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    Vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
      float len = glm::length(Vec3(p[i]));
      planes[i] = len > 0 ? p[i] / len : Vec4(0, 0, 0, 1);
    }
  }
  bool touches(Vec3 c, float radius) const {
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), c) + p.w < -radius) return false;
    return true;
  }
};

struct SpriteVertex {
  Vec3 pos;
  Vec2 uv;
  Vec4 color;
};

Vec3 rgb(Color c) { return {c.r, c.g, c.b}; }

}  // namespace

struct GlRenderer::Impl {
  GLuint meshProg = 0, shadowProg = 0, skyProg = 0, spriteProg = 0;
  GLuint instanceVbo = 0, emptyVao = 0, spriteVao = 0, spriteVbo = 0;
  GLuint shadowFbo = 0, shadowTex = 0;
  std::array<GpuMesh, 7> prims;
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
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * sizeof(uint32_t)), m.indices.data(),
                 GL_STATIC_DRAW);
    // Per-instance attributes come from the shared instance buffer.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    for (int i = 0; i < 6; ++i) {
      glEnableVertexAttribArray(GLuint(2 + i));
      glVertexAttribPointer(GLuint(2 + i), 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(sizeof(Vec4) * size_t(i)));
      glVertexAttribDivisor(GLuint(2 + i), 1);
    }
    glBindVertexArray(0);
    g.count = GLsizei(m.indices.size());
  }

  void drawInstances(const GpuMesh& g, const Instance* data, size_t n, RenderStats& st) {
    if (!n || !g.count) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(n * sizeof(Instance)), data, GL_STREAM_DRAW);
    glBindVertexArray(g.vao);
    glDrawElementsInstanced(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr, GLsizei(n));
    st.drawCalls++;
  }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.meshProg = program(kMeshVs, kMeshFs);
  m.shadowProg = program(kShadowVs, kShadowFs);
  m.skyProg = program(kSkyVs, kSkyFs);
  m.spriteProg = program(kSpriteVs, kSpriteFs);
  glGenBuffers(1, &m.instanceVbo);
  glGenVertexArrays(1, &m.emptyVao);
  for (int p = 0; p < 6; ++p) m.upload(m.prims[size_t(p)], PrimitiveMesh::get(Primitive(p)));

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
  for (auto& [id, g] : m.fields) drop(g);
  glDeleteBuffers(1, &m.instanceVbo);
  glDeleteBuffers(1, &m.spriteVbo);
  glDeleteVertexArrays(1, &m.spriteVao);
  glDeleteVertexArrays(1, &m.emptyVao);
  glDeleteFramebuffers(1, &m.shadowFbo);
  glDeleteTextures(1, &m.shadowTex);
  for (GLuint p : {m.meshProg, m.shadowProg, m.skyProg, m.spriteProg}) glDeleteProgram(p);
}

void GlRenderer::draw(World& world, int width, int height, float time) {
  Impl& m = *impl_;
  stats_ = {};
  Camera::setScreenSize(width, height);
  const SceneSettingsData& scene = SceneSettings::of(world).data;
  Camera* cam = Camera::rendering(world);
  ParticleSimulator::of(world).markDrawn();
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  Color bg = cam ? cam->backgroundColor : scene.skyColor;
  glClearColor(bg.r, bg.g, bg.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!cam) return;

  Mat4 view = cam->viewMatrix(), proj = cam->projectionMatrix(), viewProj = proj * view;
  Vec3 eye = cam->transform().position();
  Light* sun = Light::mainLight(world);
  Vec3 lightDir = sun ? glm::normalize(sun->transform().forward()) : glm::normalize(Vec3(0.3f, -1, 0.4f));
  Vec3 lightColor = sun ? rgb(sun->color) * sun->intensity : Vec3(0);
  Vec3 ambient = rgb(scene.ambientLight);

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

  // Gather mesh renderers: opaque instances per primitive (seen by the camera, and casting
  // into the shadow box), the rest sorted later. Heightfields are never culled.
  std::array<std::vector<Instance>, 7> opaque, casters;
  struct Blended {
    float dist;
    Primitive prim;
    const MeshRenderer* r;
    Instance inst;
  };
  std::vector<Blended> blended;
  std::vector<std::pair<const MeshRenderer*, Instance>> fields;
  for (MeshRenderer* r : world.findObjectsOfType<MeshRenderer>()) {
    Instance in{r->transform().localToWorldMatrix(),
                Vec4(r->color.r, r->color.g, r->color.b, r->color.a * clamp01(r->alpha)),
                Vec4(r->emissive.r, r->emissive.g, r->emissive.b, r->water ? 1.f : 0.f)};
    stats_.meshes++;
    if (r->mesh == Primitive::Heightfield) {
      GpuMesh& g = m.fields[r->id()];
      if (g.version != r->heightsVersion()) {
        m.upload(g, PrimitiveMesh::heightfield(*r));
        g.version = r->heightsVersion();
      }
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
    if (in.color.a < 1 || r->water) {
      if (seen) blended.push_back({glm::distance(eye, centre), r->mesh, r, in});
      continue;
    }
    if (r->mesh == Primitive::Heightfield) continue;
    if (seen) opaque[size_t(r->mesh)].push_back(in);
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
    for (int p = 0; p < 6; ++p)
      m.drawInstances(m.prims[size_t(p)], casters[size_t(p)].data(), casters[size_t(p)].size(), stats_);
    for (auto& [r, in] : fields)
      if (r->castShadows) m.drawInstances(m.fields[r->id()], &in, 1, stats_);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
  }

  // Sky.
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glUseProgram(m.skyProg);
  Mat4 inv = glm::inverse(viewProj);
  glUniformMatrix4fv(glGetUniformLocation(m.skyProg, "uInvViewProj"), 1, GL_FALSE, &inv[0][0]);
  Vec3 sky = rgb(scene.skyColor);
  Vec3 horizon = scene.fog.enabled ? glm::mix(sky, rgb(scene.fog.color), 0.7f) : glm::mix(sky, Vec3(1), 0.35f);
  Vec3 zenith = sky * 0.75f;
  glUniform3fv(glGetUniformLocation(m.skyProg, "uSky"), 1, &zenith[0]);
  glUniform3fv(glGetUniformLocation(m.skyProg, "uHorizon"), 1, &horizon[0]);
  Vec3 ground = horizon * 0.55f;
  glUniform3fv(glGetUniformLocation(m.skyProg, "uGround"), 1, &ground[0]);
  Vec3 toSun = -lightDir;
  glUniform3fv(glGetUniformLocation(m.skyProg, "uSunDir"), 1, &toSun[0]);
  glUniform3fv(glGetUniformLocation(m.skyProg, "uSunColor"), 1, &lightColor[0]);
  glBindVertexArray(m.emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  stats_.drawCalls++;
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);

  // Opaque meshes.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the view flips handedness: outward faces wind clockwise on screen
  glUseProgram(m.meshProg);
  GLuint mp = m.meshProg;
  glUniformMatrix4fv(glGetUniformLocation(mp, "uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
  glUniformMatrix4fv(glGetUniformLocation(mp, "uLightViewProj"), 1, GL_FALSE, &lightViewProj[0][0]);
  glUniform3fv(glGetUniformLocation(mp, "uLightDir"), 1, &lightDir[0]);
  glUniform3fv(glGetUniformLocation(mp, "uLightColor"), 1, &lightColor[0]);
  glUniform3fv(glGetUniformLocation(mp, "uAmbient"), 1, &ambient[0]);
  glUniform3fv(glGetUniformLocation(mp, "uEye"), 1, &eye[0]);
  glUniform1f(glGetUniformLocation(mp, "uTime"), time);
  glUniform1i(glGetUniformLocation(mp, "uFogMode"), scene.fog.enabled ? 1 : 0);
  Vec4 fogColor(rgb(scene.fog.color), 1);
  glUniform4fv(glGetUniformLocation(mp, "uFogColor"), 1, &fogColor[0]);
  Vec3 fog(scene.fog.density, scene.fog.start, scene.fog.end);
  glUniform3fv(glGetUniformLocation(mp, "uFog"), 1, &fog[0]);
  glUniform1i(glGetUniformLocation(mp, "uShadows"), shadows ? 1 : 0);
  {
    // The lamps nearest the eye light this view.
    std::vector<Light*> local;
    for (Light* l : Light::nearest(world, eye, 8 * Light::kMaxLocal))
      if (int(local.size()) < Light::kMaxLocal && camFrustum.touches(l->transform().position(), l->range))
        local.push_back(l);
    Vec4 pos[Light::kMaxLocal], col[Light::kMaxLocal];
    Vec3 dir[Light::kMaxLocal];
    for (size_t i = 0; i < local.size(); ++i) {
      const Light& l = *local[i];
      pos[i] = Vec4(l.transform().position(), l.range);
      const float halfCos = std::cos(glm::radians(std::clamp(l.spotAngle, 1.f, 179.f) * 0.5f));
      col[i] = Vec4(rgb(l.color) * l.intensity, l.type == LightType::Spot ? halfCos : -2.f);
      dir[i] = glm::normalize(l.transform().forward());
    }
    const GLsizei n = GLsizei(local.size());
    glUniform1i(glGetUniformLocation(mp, "uLocalCount"), n);
    if (n) {
      glUniform4fv(glGetUniformLocation(mp, "uLocalPos"), n, &pos[0][0]);
      glUniform4fv(glGetUniformLocation(mp, "uLocalColor"), n, &col[0][0]);
      glUniform3fv(glGetUniformLocation(mp, "uLocalDir"), n, &dir[0][0]);
    }
    stats_.lights = int(local.size());
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, m.shadowTex);
  glUniform1i(glGetUniformLocation(mp, "uShadowMap"), 0);
  for (int p = 0; p < 6; ++p)
    m.drawInstances(m.prims[size_t(p)], opaque[size_t(p)].data(), opaque[size_t(p)].size(), stats_);
  for (auto& [r, in] : fields) m.drawInstances(m.fields[r->id()], &in, 1, stats_);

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
  Mat4 screen = glm::ortho(0.f, float(width), 0.f, float(height));
  for (LensFlare* f : world.findObjectsOfType<LensFlare>()) {
    Vec3 at = f->directional ? eye - f->transform().forward() * (cam->farClipPlane * 0.9f) : f->transform().position();
    Vec3 s = cam->worldToScreenPoint(at);
    bool onScreen = s.z > 0 && s.x >= 0 && s.y >= 0 && s.x <= float(width) && s.y <= float(height);
    f->fade(onScreen, dt);
    float k = f->visibility * f->brightness;
    if (k <= 0.001f || s.z <= 0) continue;
    Vec2 p(s.x, s.y), c(float(width) * 0.5f, float(height) * 0.5f);
    float unit = float(std::min(width, height));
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
}

}  // namespace eng
