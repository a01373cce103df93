/*
 * Holds the GLSL 3.30 sources of a depth pass seen from the light, the lit meshes, the sky and the
 * sprites. The depth pass has to be drawn before the meshes, whose fragment shader compares
 * against its map. Mesh and sky colours are worked out in linear light and leave through a square
 * root, while sprites write their colour as given. The fog formulas stand in both the mesh and the
 * sky shader and must be changed together, or far land and sky stop matching at the horizon.
 */
#include "engine/platform/scene_shaders.h"

namespace eng {

// The bevel offset is divided by the scale because the model matrix multiplies it back: 0.1 m on
// an axis scaled by 4 is added as 0.025 and lands as 0.1. Dividing the normal by the squared scale
// before the matrix leaves rotation x (normal / scale); a bevelling normal is multiplied by the
// scale first, so it ends up purely rotated. This holds only while the matrix has no shear. Layers
// arrive plus one, so 0 means no texture. The water's wave moves the world position after that,
// leaving texture coordinates still.
const char* const SceneShaders::meshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aM0;
layout(location = 3) in vec4 aM1;
layout(location = 4) in vec4 aM2;
layout(location = 5) in vec4 aM3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aEmissive;
layout(location = 8) in vec4 aMaterial;   // base layer + 1, 1 / its metres, detail layer + 1, 1 / its metres
layout(location = 9) in vec4 aMaterial2;  // detail strength, bevel or thickness in metres, see-through share
layout(location = 10) in vec4 aLamps;     // lamp indices (3 bits each), lamp count
layout(location = 11) in vec3 aBevel;     // where the vertex moves per metre of bevel
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uTime;
out vec3 vNormal;
out vec3 vWorld;
out vec3 vLocal;
out vec3 vLocalNormal;
out vec4 vColor;
out vec4 vEmissive;
out vec4 vShadow;
flat out vec4 vMaterial;
flat out float vDetailStrength;
flat out vec2 vLamps;
flat out float vSeeThrough;
void main() {
  mat4 model = mat4(aM0, aM1, aM2, aM3);
  // Model = rotation x scale: dividing by the squared column lengths gives the normal matrix.
  vec3 s2 = vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz), dot(model[2].xyz, model[2].xyz));
  vec3 scale = sqrt(s2);
  // Bevels are in the object's metres: move the vertex, and read a bevelling vertex's normal
  // as given in metres too.
  bool bevels = dot(aBevel, aBevel) > 0.0;
  vec3 pos = aPos + aBevel * aMaterial2.y / max(scale, vec3(1e-6));
  vec3 normal = bevels ? aNormal * scale : aNormal;
  vec4 world = model * vec4(pos, 1.0);
  if (aEmissive.w > 0.5) world.y += 0.04 * sin(uTime * 1.7 + world.x * 0.6 + world.z * 0.4);
  vNormal = mat3(model) * (normal / max(s2, vec3(1e-8)));
  vWorld = world.xyz;
  // Texture space: the object's own axes in metres, so a texture rides along with a moving
  // object and keeps square texels on a stretched one.
  vLocal = pos * scale;
  vLocalNormal = aNormal;
  // Designer colours to linear light once per vertex rather than per pixel.
  vColor = vec4(aColor.rgb * aColor.rgb, aColor.a);
  vEmissive = vec4(aEmissive.rgb * aEmissive.rgb, aEmissive.w);
  vMaterial = aMaterial;
  vDetailStrength = aMaterial2.x;
  vLamps = aLamps.xy;
  vSeeThrough = aMaterial2.z;
  vShadow = uLightViewProj * world;
  gl_Position = uViewProj * world;
}
)";

// Lamp indices are unpacked three bits at a time: 21 holds lamp 5 (21 & 7), then lamp 2 (21 >> 3).
// Eight lamps fill 24 bits, the most a float carries exactly, so the uLocal arrays cannot grow
// without a new packing. Points outside the shadow map count as lit. Two detail samples of about
// 0.218 give 0.5 x 0.5 x 4 = 1 and leave the colour unchanged. A see-through share of 0.5 drops 8
// pixels of every 16. SEE_THROUGH has to be defined after the #version line, which GLSL wants
// first. Emission is added before fog, so fog hides it too.
const char* const SceneShaders::meshFs = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec3 vLocal;
in vec3 vLocalNormal;
in vec4 vColor;
in vec4 vEmissive;
in vec4 vShadow;
flat in vec4 vMaterial;
flat in float vDetailStrength;
flat in vec2 vLamps;        // this object's lamps: their indices, 3 bits each, and their count
flat in float vSeeThrough;
uniform vec3 uLightDir;     // direction the light travels
uniform vec3 uLightColor;   // linear
uniform vec3 uSkyUp;        // ambient from above and from below, linear
uniform vec3 uSkyDown;
uniform vec3 uEye;
uniform vec3 uFogColor;     // linear
uniform vec3 uFog;          // density, start, end
uniform int uFogMode;       // 0 none, 1 linear + exp blend, 2 smooth from start to end
uniform sampler2DShadow uShadowMap;
uniform sampler2DArray uMaterials;  // base colours
uniform sampler2DArray uDetails;    // the same layers, read for detail
uniform int uShadows;
uniform int uQuality;       // 0 low, 1 high
uniform float uTime;
// Point and spot lights: position and range; colour times intensity (linear) and the cosine
// of the spot's half angle (-2 for a point light); the spot's direction.
uniform int uLocalCount;
uniform vec4 uLocalPos[8];
uniform vec4 uLocalColor[8];
uniform vec3 uLocalDir[8];
out vec4 fragColor;
vec3 localLight(vec3 n) {
  vec3 sum = vec3(0.0);
  int lamps = int(vLamps.x);
  int count = min(int(vLamps.y), uLocalCount);
  for (int j = 0; j < count; ++j) {
    int i = (lamps >> (3 * j)) & 7;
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
  if (uQuality == 1) {
    // 3 x 3 filtered taps a texel and a half apart: a soft edge about 30 cm wide. The centre
    // and the corners come first: where they agree the pixel lies wholly in light or wholly
    // in shadow (a gap between them is narrower than a texel), so the edges' four taps are
    // taken only near a shadow's edge.
    float c = texture(uShadowMap, vec3(p.xy, p.z - bias));
    for (int y = -1; y <= 1; y += 2)
      for (int x = -1; x <= 1; x += 2)
        s += texture(uShadowMap, vec3(p.xy + vec2(x, y) * 1.5 * texel, p.z - bias));
    if ((s == 0.0 && c == 0.0) || (s == 4.0 && c == 1.0)) return c;
    s += c;
    s += texture(uShadowMap, vec3(p.xy + vec2(-1.5, 0.0) * texel, p.z - bias));
    s += texture(uShadowMap, vec3(p.xy + vec2(1.5, 0.0) * texel, p.z - bias));
    s += texture(uShadowMap, vec3(p.xy + vec2(0.0, -1.5) * texel, p.z - bias));
    s += texture(uShadowMap, vec3(p.xy + vec2(0.0, 1.5) * texel, p.z - bias));
    return s / 9.0;
  }
  s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * texel, p.z - bias));
  s += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * texel, p.z - bias));
  s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * texel, p.z - bias));
  s += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * texel, p.z - bias));
  return s * 0.25;
}
// Each face takes the texture along its main axis: tops and bottoms the x-z plane, sides
// their upright plane with the texture's top row up.
vec2 faceUv() {
  vec3 a = abs(vLocalNormal);
  if (a.y >= max(a.x, a.z)) return vLocal.xz;
  return a.x >= a.z ? vec2(vLocal.z, -vLocal.y) : vec2(vLocal.x, -vLocal.y);
}
void main() {
  // A mesh that hides the player drops that share of its pixels in a 4 x 4 ordered pattern.
  // Only the program for such meshes has it: a shader that may drop pixels cannot have its
  // hidden pixels turned away before it runs, which costs a CPU rasteriser most of a frame.
#ifdef SEE_THROUGH
  if (vSeeThrough > 0.0) {
    const float order[16] = float[16](0.0, 8.0, 2.0, 10.0, 12.0, 4.0, 14.0, 6.0, 3.0, 11.0, 1.0, 9.0, 15.0, 7.0, 13.0, 5.0);
    ivec2 p = ivec2(gl_FragCoord.xy) & 3;
    if ((order[p.y * 4 + p.x] + 0.5) / 16.0 < vSeeThrough) discard;
  }
#endif
  vec3 n = normalize(vNormal);
  bool water = vEmissive.w > 0.5;
  if (water) n = normalize(n + 0.08 * vec3(sin(vWorld.x * 1.3 + uTime * 2.1), 0.0, cos(vWorld.z * 1.1 + uTime * 1.6)));
  vec3 albedo = vColor.rgb;
  if (vMaterial.x > 0.5 || vMaterial.z > 0.5) {
    vec2 uv = faceUv();
    if (vMaterial.x > 0.5) albedo *= texture(uMaterials, vec3(uv * vMaterial.y, vMaterial.x - 1.0)).rgb;
    if (uQuality == 1 && vMaterial.z > 0.5) {
      // Grime at the detail scale and broad light and dark patches at four and a half times
      // it: a repeat of the base texture never lines up with either.
      float d1 = texture(uDetails, vec3(uv * vMaterial.w, vMaterial.z - 1.0)).r;
      float d2 = texture(uDetails, vec3(uv * vMaterial.w * 0.221 + 0.37, vMaterial.z - 1.0)).r;
      float d = pow(d1, 0.4545) * pow(d2, 0.4545) * 4.0;
      albedo *= mix(1.0, d, vDetailStrength);
    }
  }
  float diff = max(dot(n, -uLightDir), 0.0);
  float sh = shadowFactor(n);
  vec3 ambient = mix(uSkyDown, uSkyUp, 0.5 + 0.5 * n.y);
  vec3 lit = albedo * (ambient + uLightColor * diff * sh + localLight(n));
  vec3 viewDir = normalize(vWorld - uEye);
  if (water) {
    vec3 h = normalize(-uLightDir - viewDir);
    lit += uLightColor * pow(max(dot(n, h), 0.0), 60.0) * 0.6 * sh;
  }
  lit += vEmissive.rgb;
  if (uFogMode != 0) {
    float d = length(vWorld - uEye);
    float f;
    if (uFogMode == 1) {
      float lin = clamp((d - uFog.y) / max(uFog.z - uFog.y, 1e-3), 0.0, 1.0);
      f = max(lin, 1.0 - exp(-uFog.x * d));
    } else {
      f = smoothstep(uFog.y, uFog.z, d);
    }
    lit = mix(lit, uFogColor, f);
  }
  fragColor = vec4(sqrt(max(lit, vec3(0.0))), vColor.a);
}
)";

// Projects a mesh vertex into the light's view. uLightViewProj must hold the same matrix here as
// in meshVs, whose vShadow is compared with the depths written by this pass; with different
// matrices shadows would drift away from their objects. The scale is read from the lengths of the
// matrix columns, and its lower bound of 1e-6 keeps an object flattened to zero on one axis from
// dividing by zero.
const char* const SceneShaders::shadowVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 aM0;
layout(location = 3) in vec4 aM1;
layout(location = 4) in vec4 aM2;
layout(location = 5) in vec4 aM3;
layout(location = 9) in vec4 aMaterial2;
layout(location = 10) in vec3 aBevel;
uniform mat4 uLightViewProj;
void main() {
  mat4 model = mat4(aM0, aM1, aM2, aM3);
  vec3 scale = vec3(length(model[0].xyz), length(model[1].xyz), length(model[2].xyz));
  vec3 pos = aPos + aBevel * aMaterial2.y / max(scale, vec3(1e-6));
  gl_Position = uLightViewProj * model * vec4(pos, 1.0);
}
)";

// The body is empty because the rasteriser writes the depth by itself, and depth is all the shadow
// map needs. There is no colour output, so a colour buffer attached during this pass would receive
// undefined values.
const char* const SceneShaders::shadowFs = R"(#version 330 core
void main() {}
)";

// Builds one triangle from the vertex number alone, so it is drawn as three vertices without any
// attributes. The corners (-1, -1), (3, -1) and (-1, 3) put the long edge through (1, 1), which
// covers the whole screen with no diagonal seam. The depth of 0.9999 lies just in front of the far
// plane: the sky passes against a cleared depth buffer yet stays behind nearly everything else. As
// w is 1, vNdc runs evenly across the screen.
const char* const SceneShaders::skyVs = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 0.9999, 1.0);
}
)";

// The view ray is the difference of the pixel's unprojected far and near points. Below the horizon
// it is cut with the ground plane: an eye at 12 m over ground at 2 m, looking down with up = -0.1,
// meets it at -10 / -0.1 = 100 m, and that distance is fogged. An eye at or under the ground gets
// the plain gradient instead. Cloud noise is divided by 0.9375, the sum of its four weights, to
// span 0..1. Adding 0.06 to up avoids a division by zero at the horizon, where the cover also
// fades out.
const char* const SceneShaders::skyFs = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uEye;
uniform vec3 uZenith;       // all colours linear
uniform vec3 uHorizon;
uniform vec3 uGround;       // far land, lit; below the horizon without far land: the ground glow
uniform int uFarLand;       // 1: the land runs on at uFog.w to the horizon under the fog
uniform vec3 uSunDir;       // toward the sun
uniform vec3 uSunColor;
uniform float uSunCos;      // cosine of the disc's radius
uniform vec3 uCloudColor;
uniform float uCloudCover;  // 0: none
uniform vec2 uCloudOffset;  // metres the clouds have drifted
uniform vec4 uFog;          // density, start, end, ground height
uniform int uFogMode;       // as the meshes'
out vec4 fragColor;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash(i), hash(i + vec2(1, 0)), f.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), f.x), f.y);
}
float fogAt(float d) {
  if (uFogMode == 1) return max(clamp((d - uFog.y) / max(uFog.z - uFog.y, 1e-3), 0.0, 1.0), 1.0 - exp(-uFog.x * d));
  if (uFogMode == 2) return smoothstep(uFog.y, uFog.z, d);
  return 0.0;
}
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec4 near = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
  float up = dir.y;
  vec3 c;
  float sun = dot(dir, uSunDir);
  if (up < 0.0) {
    if (uFarLand == 1 && uEye.y > uFog.w) {
      float d = (uFog.w - uEye.y) / up;
      c = mix(uGround, uHorizon, fogAt(d));
    } else {
      c = mix(uHorizon, uGround, clamp(-up * 4.0, 0.0, 1.0));
    }
  } else {
    c = mix(uHorizon, uZenith, pow(up, 0.5));
    // The sun: a bright disc with a narrow rim and a wide warm glow.
    c += uSunColor * (smoothstep(uSunCos - 0.00025, uSunCos + 0.00005, sun) * 6.0 + pow(max(sun, 0.0), 300.0) * 0.6 +
                      pow(max(sun, 0.0), 8.0) * 0.18);
    if (uCloudCover > 0.0) {
      // Clouds on a layer 600 m up, seen through four octaves of drifting noise.
      vec2 p = (dir.xz / (up + 0.06)) * 0.9 + uCloudOffset * 0.0015;
      float n = noise(p) * 0.5 + noise(p * 2.03 + 7.1) * 0.25 + noise(p * 4.01 + 3.3) * 0.125 + noise(p * 8.1) * 0.0625;
      n /= 0.9375;
      float cover = smoothstep(1.0 - uCloudCover, 1.0 - uCloudCover + 0.3, n);
      cover *= smoothstep(0.0, 0.12, up);
      float shade = 0.78 + 0.22 * smoothstep(1.0 - uCloudCover, 1.0, 1.0 - n * 0.7) + 0.25 * pow(max(sun, 0.0), 6.0);
      c = mix(c, uCloudColor * shade, cover * 0.9);
    }
  }
  fragColor = vec4(sqrt(max(c, vec3(0.0))), 1.0);
}
)";

// Billboards and flare sprites: position, uv, colour; the fragment fades to the rim.
const char* const SceneShaders::spriteVs = R"(#version 330 core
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

// r is 0 at the sprite's centre, 1 at the middle of each side and about 1.41 in the corners, so
// the disc's corners are discarded. The disc is solid up to r = 0.2 and fades to nothing at 1; at
// r = 0.6 its alpha is 0.5. The ring keeps a faint 0.25 at its centre. The fade goes into alpha
// alone and the colour is not multiplied by it, so the blend function has to apply the source
// alpha or the sprite shows a hard edge.
const char* const SceneShaders::spriteFs = R"(#version 330 core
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

}  // namespace eng
