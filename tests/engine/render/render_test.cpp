#include <gtest/gtest.h>

#include "engine/core/reflect.h"
#include "engine/core/reflect_json.h"
#include "engine/core/transform.h"
#include "engine/render/animation.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/particle_simulator.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "tests/support/world_fixture.h"

namespace eng {
namespace {

using CameraTest = test::World;

// Screen 200 x 100 (aspect 2) and a 90 degree field of view make tan(fov/2) = 1, so a point
// at (x, y, z) in camera space lands at ndc (x / 2z, y / z).
class ProjectionTest : public test::World {
 protected:
  void SetUp() override { Camera::setScreenSize(200, 100); }
  Camera& cam(Vec3 pos = {0, 0, 0}, Vec3 eulerDeg = {0, 0, 0}) {
    auto& go = make("Cam", pos);
    go.transform().setEulerAngles(eulerDeg);
    auto* c = go.addComponent<Camera>();
    c->fieldOfView = 90;
    return *c;
  }
};

TEST_F(ProjectionTest, WorldToScreenMatchesHandComputedPixels) {
  struct Case {
    Vec3 camPos, camEuler, point, expected;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}, {0, 0, 5}, {100, 50, 5}},      {{0, 0, 0}, {0, 0, 0}, {1, 0.5f, 2}, {125, 62.5f, 2}},
      {{0, 0, 0}, {0, 0, 0}, {-4, -2, 2}, {0, 0, 2}},        // bottom-left corner
      {{0, 0, 0}, {0, 90, 0}, {2, 0, 0}, {100, 50, 2}},      // yaw 90 looks along +x
      {{0, 0, 0}, {0, 90, 0}, {2, 0, -1}, {125, 50, 2}},     // -z is to the right
      {{0, 1, -10}, {0, 0, 0}, {0, 1, -12}, {100, 50, -2}},  // behind: z negative
  };
  for (auto& c : cases) {
    Camera& camera = cam(c.camPos, c.camEuler);
    Vec3 s = camera.worldToScreenPoint(c.point);
    EXPECT_NEAR(s.x, c.expected.x, 1e-3f) << c.point.x << "," << c.point.z;
    EXPECT_NEAR(s.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(s.z, c.expected.z, 1e-4f);
    camera.gameObject().setActive(false);
  }
}

TEST_F(ProjectionTest, ScreenPointToRayInvertsTheProjection) {
  Camera& c = cam({1, 2, 3}, {20, 40, 0});
  c.nearClipPlane = 0.5f;
  Ray centre = c.screenPointToRay({100, 50, 0});
  EXPECT_NEAR(glm::distance(centre.direction, c.transform().forward()), 0, 1e-5f);
  EXPECT_NEAR(glm::distance(centre.origin, c.transform().position() + c.transform().forward() * 0.5f), 0, 1e-5f);
  for (Vec2 px : {Vec2(150, 75), Vec2(3, 97), Vec2(199, 1)}) {
    Ray r = c.screenPointToRay({px.x, px.y, 0});
    Vec3 s = c.worldToScreenPoint(r.at(7));
    EXPECT_NEAR(s.x, px.x, 1e-2f);
    EXPECT_NEAR(s.y, px.y, 1e-2f);
    Vec3 w = c.screenToWorldPoint({px.x, px.y, 4});
    EXPECT_NEAR(c.worldToScreenPoint(w).z, 4, 1e-4f);
  }
  // Identity camera: the ray through (150, 75) has camera-space direction (1, 0.5, 1).
  Camera& plain = cam();
  Ray r = plain.screenPointToRay({150, 75, 0});
  EXPECT_NEAR(glm::distance(r.direction, glm::normalize(Vec3(1, 0.5f, 1))), 0, 1e-5f);
}

TEST_F(ProjectionTest, ProjectionMatrixAgreesWithScreenPoints) {
  Camera& c = cam({0, 1, -5}, {10, 30, 0});
  Vec3 p{2, 0.5f, 3};
  Vec4 clip = c.projectionMatrix() * c.viewMatrix() * Vec4(p, 1);
  Vec3 s = c.worldToScreenPoint(p);
  EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f * 200, s.x, 1e-2f);
  EXPECT_NEAR((clip.y / clip.w + 1) * 0.5f * 100, s.y, 1e-2f);
  EXPECT_NEAR(clip.w, s.z, 1e-4f);
}

TEST_F(CameraTest, MainIsTaggedAndRenderingIsHighestEnabledDepth) {
  EXPECT_EQ(Camera::main(world), nullptr);
  EXPECT_EQ(Camera::rendering(world), nullptr);
  auto& a = makeWith<Camera>("A");
  a.depth = 5;
  auto& b = makeWith<Camera>("B");
  b.depth = 1;
  b.gameObject().tag = "MainCamera";
  EXPECT_EQ(Camera::main(world), &b);
  EXPECT_EQ(Camera::rendering(world), &a);
  a.setEnabled(false);
  EXPECT_EQ(Camera::rendering(world), &b);
  b.gameObject().setActive(false);
  EXPECT_EQ(Camera::main(world), nullptr);
  EXPECT_EQ(Camera::rendering(world), nullptr);
}

TEST_F(CameraTest, MainLightIsBrightestEnabledDirectional) {
  auto& point = makeWith<Light>("P");
  point.type = LightType::Point;
  point.intensity = 9;
  auto& dim = makeWith<Light>("D1");
  dim.intensity = 0.5f;
  auto& sun = makeWith<Light>("D2");
  sun.intensity = 1.2f;
  EXPECT_EQ(Light::mainLight(world), &sun);
  sun.setEnabled(false);
  EXPECT_EQ(Light::mainLight(world), &dim);
}

// The effects of a World that a view draws.
class ParticleTest : public test::World {
 protected:
  ParticleTest() { ParticleSimulator::of(world).markDrawn(); }
};

using UndrawnParticleTest = test::World;

// Nobody draws a headless World: its effects keep their clocks, so a one-shot effect still
// ends, but make no particles (and a burst asked for then is not held over); once a view
// draws it, they make them.
TEST_F(UndrawnParticleTest, EffectsKeepTheirClocksButMakeNoParticlesUntilDrawn) {
  auto& trail = makeWith<ParticleSystem>("Trail");
  trail.rate = 60;
  auto& blast = makeWith<ParticleSystem>("Blast");
  blast.loop = false;
  blast.duration = 0.25f;
  blast.rate = 100;
  auto& dust = makeWith<ParticleEmitter>("Dust");
  dust.emit = false;
  dust.emitNow(20);
  step(30);
  EXPECT_EQ(trail.particleCount() + blast.particleCount() + dust.particleCount(), 0);
  EXPECT_TRUE(trail.isEmitting());
  EXPECT_FALSE(blast.isEmitting()) << "the one-shot effect ends after its duration all the same";
  ParticleSimulator::of(world).markDrawn();
  step(30);
  EXPECT_NEAR(trail.particleCount(), 30, 1);
  EXPECT_EQ(blast.particleCount(), 0);
  EXPECT_EQ(dust.particleCount(), 0);
  dust.emitNow(5);
  step();
  EXPECT_EQ(dust.particleCount(), 5);
}

TEST_F(ParticleTest, SystemEmitsAtItsRateAndStopLetsParticlesDie) {
  auto& ps = makeWith<ParticleSystem>("Smoke");
  ps.rate = 30;
  ps.lifetime = 0.5f;
  step(60);  // one second
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_NEAR(ps.particleCount(), 15, 1);  // alive = rate x lifetime
  float far = 0;
  for (const Particle& p : ps.particles()) far = std::max(far, p.position.z);
  EXPECT_GT(far, 0.5f);  // moving along forward
  ps.stop();
  EXPECT_TRUE(ps.isPlaying());  // still has live particles
  step(31);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.isPlaying());
}

TEST_F(ParticleTest, BurstsCapsAndFrozenTime) {
  ParticleSystem* sparks;
  {
    eng::World::AwakeBatch batch(world);  // fields are set before awake, as a scene load does
    sparks = &makeWith<ParticleSystem>("Sparks");
    sparks->playOnAwake = false;
  }
  ParticleSystem& ps = *sparks;
  ps.maxParticles = 8;
  step();
  EXPECT_FALSE(ps.isPlaying());
  callMethod(ps, "Emit", 20);
  step();
  EXPECT_EQ(ps.particleCount(), 8);
  world.time().timeScale = 0;
  Vec3 before = ps.particles().front().position;
  step(10);
  EXPECT_EQ(ps.particles().front().position, before);
  EXPECT_EQ(ps.particleCount(), 8);
}

TEST_F(ParticleTest, OneShotSystemStopsAfterItsDuration) {
  auto& ps = makeWith<ParticleSystem>("Blast");
  ps.loop = false;
  ps.duration = 0.25f;
  ps.rate = 100;
  ps.lifetime = 5;
  step(30);
  int n = ps.particleCount();
  EXPECT_NEAR(n, 25, 2);
  step(30);
  EXPECT_EQ(ps.particleCount(), n);
}

TEST_F(ParticleTest, LegacyEmitterUsesEnergySizeAndVelocityRanges) {
  auto& e = makeWith<ParticleEmitter>("Dust");
  e.emit = false;
  e.minEnergy = 1, e.maxEnergy = 2;
  e.minSize = 0.2f, e.maxSize = 0.4f;
  e.worldVelocity = {0, 3, 0};
  e.emitNow(50);
  step();
  ASSERT_EQ(e.particleCount(), 50);
  for (const Particle& p : e.particles()) {
    EXPECT_GE(p.lifetime, 1);
    EXPECT_LE(p.lifetime, 2);
    EXPECT_GE(p.size, 0.2f);
    EXPECT_LE(p.size, 0.4f);
    EXPECT_NEAR(p.velocity.y, 3, 1e-5f);
  }
  step(121);
  EXPECT_EQ(e.particleCount(), 0);
  e.emit = true;
  e.minEmission = e.maxEmission = 60;
  step(60);
  EXPECT_NEAR(e.particleCount(), 60, 2);
  world.destroy(e.gameObject());
  step(2);  // the simulator drops the stale effect without touching it
}

TEST_F(ParticleTest, ParticlesDoNotShiftTheGameRandomStream) {
  eng::World other{12345};
  auto& ps = makeWith<ParticleSystem>("Smoke");
  ps.rate = 100;
  step(10);
  other.stepFrames(10);
  EXPECT_EQ(world.random().value(), other.random().value());
}

TEST(Texture, DecodesPngAndReportsBadFiles) {
  const uint8_t png[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
                         0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d,
                         0x24, 0x00, 0x00, 0x00, 0x13, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0,
                         0x1f, 0x0c, 0x81, 0x34, 0x08, 0x34, 0x00, 0x00, 0x49, 0x49, 0x09, 0x78, 0x28, 0xa0, 0xdb, 0x77,
                         0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  auto t = Texture::loadMemory(png, sizeof png, "tiny.png");
  ASSERT_TRUE(t) << t.error();
  EXPECT_EQ(t.value()->width, 2);
  EXPECT_EQ(t.value()->height, 2);
  const auto& px = t.value()->pixels;
  EXPECT_EQ((std::vector<uint8_t>(px.begin(), px.begin() + 4)), (std::vector<uint8_t>{255, 0, 0, 255}));
  EXPECT_EQ(px[15], 128);

  auto bad = Texture::loadMemory(png, 20, "cut.png");
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().find("cut.png"), std::string::npos);
  auto missing = AssetLoaders::load("textures/nothing_here.png", typeid(Texture));
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("nothing_here.png"), std::string::npos);
  EXPECT_FALSE(AssetLoaders::load("../../etc/passwd", typeid(Texture)));
}

// Chunks are checked before the decoder sees them. Empty image-data chunks (legal, and the
// form of a fuzzing find that made the decoder copy into a null buffer) are skipped: the image
// reads the same. A chunk longer than the file is an error naming the file.
TEST(Texture, ChunksAreCheckedBeforeDecoding) {
  const std::vector<uint8_t> png = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
      0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x13, 0x49,
      0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x0c, 0x81, 0x34, 0x08, 0x34, 0x00, 0x00, 0x49,
      0x49, 0x09, 0x78, 0x28, 0xa0, 0xdb, 0x77, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  const std::vector<uint8_t> empty = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xaf, 0x06, 0x1e};
  auto insert = [&](std::vector<uint8_t> b, size_t at, int times) {
    for (int i = 0; i < times; ++i) b.insert(b.begin() + long(at), empty.begin(), empty.end());
    return b;
  };
  std::vector<uint8_t> found(png.begin(), png.begin() + 33);  // signature and header
  found.insert(found.end(), empty.begin(), empty.end());
  found.insert(found.end(), {0x15, 0xc7, 0xf1, 0xf3, 0x97, 0x80, 0x18, 0x23});  // then garbage
  // The other fuzzing find: a 3 KB file whose second data chunk claims 1.9 GB, which the
  // decoder would have made room for before finding the file ends.
  std::vector<uint8_t> long_(png.begin(), png.begin() + 64);
  long_.insert(long_.end(), {0x73, 0xfd, 0x00, 0x00, 'I', 'D', 'A', 'T', 1, 2, 3, 4});
  // A longer fuzzing run's find: the claim is made by the file's last chunk, which ends
  // before its check sum.
  std::vector<uint8_t> cut(png.begin(), png.begin() + 64);
  cut.insert(cut.end(), {0x4d, 0x00, 0x00, 0x00, 'I', 'D', 'A', 'T', 1, 2});
  // And an empty data chunk that ends the file before its check sum (the check above, first
  // written, then copied the rest of the file from past its end).
  std::vector<uint8_t> emptyLast(png.begin(), png.begin() + 33);
  emptyLast.insert(emptyLast.end(), {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x0a});
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool reads;
    const char* says = "";  ///< in the error: refused by the chunk check, not by the decoder
  };
  const char* tooLong = "past the end of the file";
  const Case cases[] = {
      {"before the image data", insert(png, 33, 1), true},
      {"two after it", insert(png, 64, 2), true},
      {"the fuzzing find", found, false},
      {"a chunk longer than the file", long_, false, tooLong},
      {"a long last chunk cut off", cut, false, tooLong},
      {"an empty last data chunk cut off", emptyLast, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = Texture::loadMemory(c.bytes.data(), c.bytes.size(), "e.png");
    ASSERT_EQ(bool(t), c.reads) << (t ? "" : t.error());
    if (t) {
      EXPECT_EQ(t.value()->width, 2);
      EXPECT_EQ((std::vector<uint8_t>(t.value()->pixels.begin(), t.value()->pixels.begin() + 4)),
                (std::vector<uint8_t>{255, 0, 0, 255}));
    } else {
      EXPECT_EQ(t.error().rfind("e.png: ", 0), 0u) << t.error();
      EXPECT_NE(t.error().find(c.says), std::string::npos) << t.error();
    }
  }
}

// A small file whose header claims a huge image is refused from the header, before anything
// is decoded; the message names the file and the size.
TEST(Texture, ImagesLargerThanAnyAssetAreRefusedFromTheirHeader) {
  std::vector<uint8_t> png = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
      0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x13, 0x49,
      0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x0c, 0x81, 0x34, 0x08, 0x34, 0x00, 0x00, 0x49,
      0x49, 0x09, 0x78, 0x28, 0xa0, 0xdb, 0x77, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  struct Case {
    uint32_t width, height;
    const char* error;  // "" for the real image
  };
  const Case cases[] = {
      {2, 2, ""},
      {8193, 1, "big.png: the image is 8193 x 1 pixels"},
      {1, 8193, "big.png: the image is 1 x 8193 pixels"},
      {8192, 8192, "big.png: the image is 8192 x 8192 pixels"},
      {100000, 100000, "big.png: not a readable PNG image (too large)"},  // past what the decoder takes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    std::vector<uint8_t> b = png;
    for (int i = 0; i < 4; ++i) {
      b[size_t(16 + i)] = uint8_t(c.width >> (24 - 8 * i));
      b[size_t(20 + i)] = uint8_t(c.height >> (24 - 8 * i));
    }
    auto t = Texture::loadMemory(b.data(), b.size(), "big.png");
    ASSERT_EQ(bool(t), *c.error == 0) << (t ? "" : t.error());
    if (!t) {
      EXPECT_EQ(t.error().rfind(c.error, 0), 0u) << t.error();
    }
  }
}

// Designers pick the new shapes by name; a misspelt shape, a shape number past the list and a
// negative bevel or thickness are refused at their field and leave the renderer as it was.
TEST(MeshRendererFields, ShapesAreChosenByNameAndBadValuesAreRefused) {
  const TypeInfo* t = Registry::find("MeshRenderer");
  ASSERT_NE(t, nullptr);
  MeshRenderer ok;
  ReadContext rc;
  ASSERT_TRUE(readFields(*t, &ok, Json::parse(R"({"mesh": "BevelBox", "bevel": 0.2, "thickness": 0})"), rc, "/r"));
  EXPECT_EQ(ok.mesh, Primitive::BevelBox);
  EXPECT_FLOAT_EQ(ok.bevel, 0.2f);
  for (const char* name : {"Wedge", "Tube", "Torus"})
    EXPECT_TRUE(readFields(*t, &ok, Json{{"mesh", name}}, rc, "/r")) << name;
  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {R"({"mesh": "Bevelbox"})", "/r/mesh: unknown value \"Bevelbox\""},
      {R"({"mesh": 42})", "/r/mesh: unknown value 42"},
      {R"({"mesh": -1})", "/r/mesh: unknown value -1"},
      {R"({"bevel": -0.01})", "/r/bevel: must not be negative"},
      {R"({"thickness": -1})", "/r/thickness: must not be negative"},
  };
  for (auto& c : cases) {
    MeshRenderer r;
    auto s = readFields(*t, &r, Json::parse(c.json), rc, "/r");
    ASSERT_FALSE(s) << c.json;
    EXPECT_EQ(s.error().rfind(c.error, 0), 0u) << s.error();
    EXPECT_EQ(r.mesh, Primitive::Box);
    EXPECT_FLOAT_EQ(r.bevel, MeshRenderer().bevel);
    EXPECT_FLOAT_EQ(r.thickness, MeshRenderer().thickness);
  }
}

// Every render type survives a write and a read of its described fields.
TEST_F(CameraTest, DescribedFieldsRoundTrip) {
  auto& go = make("Thing");
  auto* mr = go.addComponent<MeshRenderer>();
  mr->mesh = Primitive::Heightfield;
  mr->color = {0.1f, 0.2f, 0.3f, 0.4f};
  mr->heightfieldResolution = 2;
  mr->heights = {0, 1, 2, 3};
  mr->setEnabled(false);
  auto* anim = go.addComponent<Animation>();
  anim->clip = "Idle";
  for (Component* c : std::vector<Component*>{mr, anim}) {
    const TypeInfo* t = Registry::of(*c);
    ASSERT_NE(t, nullptr);
    WriteContext wc;
    Json j = writeFields(*t, t->fromComponent(c), wc);
    auto* copy = go.addComponent(*t);
    ReadContext rc;
    ASSERT_TRUE(readFields(*t, t->fromComponent(copy), j, rc, "/"));
    EXPECT_EQ(writeFields(*t, t->fromComponent(copy), wc), j) << t->name;
  }
  EXPECT_EQ(go.getAll<MeshRenderer>()[1]->mesh, Primitive::Heightfield);
  EXPECT_FALSE(go.getAll<MeshRenderer>()[1]->enabled());
  EXPECT_NEAR(mr->heightAt(0, 0), 1.5f, 1e-5f);
  EXPECT_NEAR(mr->heightAt(0.5f, 0.5f), 3, 1e-5f);
  for (const char* name :
       {"Camera", "MeshRenderer", "Light", "LensFlare", "ParticleSystem", "ParticleEmitter", "Animation"})
    EXPECT_NE(Registry::find(name), nullptr) << name;
}

}  // namespace
}  // namespace eng
