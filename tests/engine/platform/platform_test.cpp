#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <tuple>

#include "engine/audio/audio_clip.h"
#include "engine/platform/machine_settings.h"
#include "engine/platform/material_atlas.h"
#include "engine/platform/primitive_mesh.h"
#include "engine/platform/screenshot.h"
#include "engine/platform/sdl_input.h"
#include "engine/platform/screenshot.h"
#include "engine/platform/sdl_mixer.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/live_reload.h"
#include "tests/support/temp_dir.h"
#include "tests/support/world_fixture.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Every triangle faces out: its edge cross product agrees with its vertices' normals. The
// renderer culls by winding, so a flipped triangle would vanish from view.
TEST(PrimitiveMesh, TrianglesFaceOutAndSizesMatchTheirDocumentation) {
  struct Case {
    Primitive p;
    Vec3 min, max;
  } cases[] = {
      {Primitive::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {Primitive::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {Primitive::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {Primitive::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {Primitive::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {Primitive::Plane, {-5, 0, -5}, {5, 0, 5}},
  };
  // A 3 x 3 grid of heights with its peak in the middle. Vertex 4 is row 1, column 1 (1 * 3 + 1),
  // so it must have height 2.
  MeshRenderer field;
  field.heightfieldResolution = 3;
  field.heights = {0, 1, 0, 1, 2, 1, 0, 1, 0};
  PrimitiveMesh hf = PrimitiveMesh::heightfield(field);
  std::vector<std::pair<std::string, const PrimitiveMesh*>> meshes;
  for (auto& c : cases) {
    const PrimitiveMesh& m = PrimitiveMesh::get(c.p);
    // The bounds start inside out, so the first vertex replaces both. A mesh without vertices
    // would keep them and fail the distance checks.
    Vec3 lo(1e9f), hi(-1e9f);
    for (auto& v : m.vertices) lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
    EXPECT_LT(glm::distance(lo, c.min), 1e-3f) << int(c.p);
    EXPECT_LT(glm::distance(hi, c.max), 1e-3f) << int(c.p);
    meshes.push_back({std::to_string(int(c.p)), &m});
  }
  meshes.push_back({"heightfield", &hf});
  EXPECT_EQ(hf.vertices.size(), 9u);
  EXPECT_EQ(hf.vertices[4].position.y, 2);
  for (auto& [name, m] : meshes) {
    ASSERT_FALSE(m->indices.empty()) << name;
    // The loop below reads i + 1 and i + 2, so a count that is not a multiple of three has to stop
    // the test here.
    ASSERT_EQ(m->indices.size() % 3, 0u);
    int wrong = 0;
    for (size_t i = 0; i < m->indices.size(); i += 3) {
      const MeshVertex &a = m->vertices[m->indices[i]], &b = m->vertices[m->indices[i + 1]],
                       &c = m->vertices[m->indices[i + 2]];
      Vec3 e = glm::cross(b.position - a.position, c.position - a.position);
      if (glm::length(e) < 1e-7f) continue;  // collapsed at a pole
      // The sum of the three normals stands for the outward side of the face. A zero dot product
      // counts as wrong too, since it gives the face no clear side.
      if (glm::dot(e, a.normal + b.normal + c.normal) <= 0) wrong++;
    }
    EXPECT_EQ(wrong, 0) << name;
  }
  // The same shared mesh every time.
  EXPECT_EQ(&PrimitiveMesh::get(Primitive::Box), &PrimitiveMesh::get(Primitive::Box));
}

// The shapes that bevel, laid out on stretched objects: each is closed (every edge joins two
// triangles running opposite ways), faces out (its triangles agree with their normals and it
// encloses a positive volume) and fills the size its documentation gives, with the bevel or
// thickness shrunk to fit where it is too large.
TEST(PrimitiveMesh, BevelledShapesAreClosedFaceOutAndFillTheirSize) {
  struct Case {
    const char* name;
    Primitive p;
    Vec3 scale;
    float bevel, thickness;
    float offset;           // the shape offset expected after clamping
    Vec3 min, max;          // expected bounds in metres
    float innerRadius = 0;  // nearest approach to the y axis (Tube and Torus), else 0
  } cases[] = {
      {"bevel box", Primitive::BevelBox, {2, 0.5f, 1}, 0.1f, 0, 0.1f, {-1, -0.25f, -0.5f}, {1, 0.25f, 0.5f}},
      {"bevel clamped to the thin side", Primitive::BevelBox, {1, 0.4f, 2}, 10, 0, 0.2f, {-0.5f, -0.2f, -1},
       {0.5f, 0.2f, 1}},
      {"no bevel", Primitive::BevelBox, {1, 1, 1}, 0, 0, 0, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {"wedge", Primitive::Wedge, {1, 2, 3}, 0.1f, 0.1f, 0, {-0.5f, -1, -1.5f}, {0.5f, 1, 1.5f}},
      {"tube", Primitive::Tube, {1, 2, 1}, 0, 0.1f, 0.1f, {-0.5f, -2, -0.5f}, {0.5f, 2, 0.5f}, 0.4f},
      {"tube wall clamped", Primitive::Tube, {0.6f, 1, 0.6f}, 0, 5, 0.3f, {-0.3f, -1, -0.3f}, {0.3f, 1, 0.3f}, 0},
      {"torus ignores y scale", Primitive::Torus, {2, 3, 2}, 0, 0.3f, 0.3f, {-1, -0.15f, -1}, {1, 0.15f, 1}, 0.7f},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    MeshRenderer r;
    r.mesh = c.p;
    r.bevel = c.bevel;
    r.thickness = c.thickness;
    const float offset = r.shapeOffset(c.scale);
    EXPECT_NEAR(offset, c.offset, 1e-5f);
    const PrimitiveMesh& m = PrimitiveMesh::get(c.p);
    ASSERT_FALSE(m.indices.empty());
    // Weld the laid-out vertices by position so seams and collapsed bevels join up.
    std::map<std::tuple<long, long, long>, int> ids;
    std::vector<Vec3> at;
    std::vector<int> weld;
    Vec3 lo(1e9f), hi(-1e9f);
    float inner = 1e9f;
    for (auto& v : m.vertices) {
      Vec3 p = PrimitiveMesh::place(v, c.scale, offset);
      lo = glm::min(lo, p), hi = glm::max(hi, p);
      inner = std::min(inner, std::hypot(p.x, p.z));
      auto key = std::tuple{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
      auto [it, fresh] = ids.emplace(key, int(at.size()));
      if (fresh) at.push_back(p);
      weld.push_back(it->second);
    }
    EXPECT_LT(glm::distance(lo, c.min), 1e-3f);
    EXPECT_LT(glm::distance(hi, c.max), 1e-3f);
    if (c.p == Primitive::Tube || c.p == Primitive::Torus) {
      EXPECT_NEAR(inner, c.innerRadius, 1e-3f);
    }
    std::map<std::pair<int, int>, int> edges;
    int facingIn = 0;
    double volume = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      int a = weld[m.indices[i]], b = weld[m.indices[i + 1]], d = weld[m.indices[i + 2]];
      if (a == b || b == d || a == d) continue;  // a bevel or wall shrunk to nothing
      Vec3 e = glm::cross(at[size_t(b)] - at[size_t(a)], at[size_t(d)] - at[size_t(a)]);
      if (glm::length(e) < 1e-8f) continue;
      Vec3 n(0);
      for (size_t k = 0; k < 3; ++k) {
        const MeshVertex& v = m.vertices[m.indices[i + k]];
        n += glm::dot(v.bevel, v.bevel) > 0 ? v.normal : glm::normalize(v.normal / c.scale);
      }
      if (glm::dot(e, n) <= 0) facingIn++;
      volume += glm::dot(at[size_t(a)], glm::cross(at[size_t(b)], at[size_t(d)])) / 6.0;
      for (auto [x, y] : {std::pair{a, b}, std::pair{b, d}, std::pair{d, a}}) edges[{x, y}]++;
    }
    EXPECT_EQ(facingIn, 0);
    EXPECT_GT(volume, 0);
    int open = 0;
    for (auto& [e, n] : edges) {
      auto back = edges.find({e.second, e.first});
      if (n != 1 || back == edges.end() || back->second != 1) open++;
    }
    EXPECT_EQ(open, 0);
  }
}

using Settings = test::World;

TEST_F(Settings, MachineSettingsRoundTripAndSurviveBadFiles) {
  std::string dir = std::getenv("XDG_CONFIG_HOME");
  std::string path = MachineSettings::defaultPath();
  EXPECT_EQ(path, dir + "/robodig/settings.json");
  MachineSettings fresh = MachineSettings::load(path);  // no file yet
  EXPECT_TRUE(fresh.fullscreen);
  EXPECT_TRUE(fresh.pauseOnFocusLoss);

  MachineSettings s;
  s.fullscreen = false;
  s.windowX = 40, s.windowY = 50, s.windowWidth = 1024, s.windowHeight = 600;
  s.pauseOnFocusLoss = false;
  s.volume = 0.25f;
  s.keyHints = false;
  ASSERT_TRUE(s.save(path));
  EXPECT_FALSE(fs::exists(path + ".tmp"));
  MachineSettings back = MachineSettings::load(path);
  EXPECT_FALSE(back.fullscreen);
  EXPECT_EQ(back.windowX, 40);
  EXPECT_EQ(back.windowWidth, 1024);
  EXPECT_FALSE(back.pauseOnFocusLoss);
  EXPECT_FLOAT_EQ(back.volume, 0.25f);
  EXPECT_FALSE(back.keyHints) << "the hint strip stays off once turned off";

  std::ofstream(path) << "{\"fullscreen\": fals";
  MachineSettings broken = MachineSettings::load(path);
  EXPECT_TRUE(broken.fullscreen);
  ASSERT_FALSE(Log::lines().empty());
  EXPECT_NE(Log::lines().back().text.find(path), std::string::npos);

  std::ofstream(path) << R"({"fullscreen": "no", "windowWidth": 10, "volume": 7})";
  MachineSettings odd = MachineSettings::load(path);
  EXPECT_TRUE(odd.fullscreen);      // wrong kind: default kept
  EXPECT_EQ(odd.windowWidth, 320);  // clamped to the smallest window
  EXPECT_FLOAT_EQ(odd.volume, 1);

  // A folder where the file should be: the save fails with a message and changes nothing.
  fs::remove(path);
  fs::create_directories(path);
  Status bad = s.save(path);
  EXPECT_FALSE(bad);
  EXPECT_NE(bad.error().find(path), std::string::npos);
}

// A settings file that cannot be used is moved aside beside it before the defaults are used,
// so the save at exit (which writes the defaults) does not destroy the player's only copy;
// the log says so once, naming both files.
TEST_F(Settings, ADamagedOrUnreadableFileIsKeptAsideAndSaidOnce) {
  const std::string path = MachineSettings::defaultPath();
  const fs::path folder = fs::path(path).parent_path();
  struct Case {
    const char* name;
    std::function<void()> damage;
  };
  const Case cases[] = {
      {"truncated", [&] { std::ofstream(path) << "{\"fullscreen\": false, \"bindings\": {\"Jump\": [\"Spa"; }},
      {"not an object", [&] { std::ofstream(path) << "[1, 2]"; }},
      {"binary", [&] { std::ofstream(path, std::ios::binary) << std::string("\x00\xff\x01", 3); }},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    c.damage();
    const bool regular = fs::is_regular_file(path);
    std::string before;
    if (regular) {
      std::ifstream in(path, std::ios::binary);
      before.assign(std::istreambuf_iterator<char>(in), {});
    }
    Log::clear();
    MachineSettings s = MachineSettings::load(path);
    EXPECT_TRUE(s.fullscreen);
    std::vector<fs::path> aside;
    for (auto& e : fs::directory_iterator(folder))
      if (e.path().filename().string().rfind("settings.json.corrupt-", 0) == 0) aside.push_back(e.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
    if (regular) {
      std::ifstream in(aside[0], std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
    }
    int lines = 0;
    for (auto& l : Log::lines()) lines += l.error && l.text.find(path) != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_NE(Log::lines().back().text.find(aside[0].string()), std::string::npos) << Log::lines().back().text;
    ASSERT_TRUE(s.save(path));  // the exit's save: the copy stays
    EXPECT_TRUE(fs::exists(fs::symlink_status(aside[0])));
  }
}

// The settings' folder by the base-directory rules; with no home at all there is none, and
// the settings are neither read nor written anywhere.
TEST_F(Settings, TheFolderFollowsTheBaseDirectoryRules) {
  const passwd* pw = getpwuid(getuid());
  ASSERT_TRUE(pw && pw->pw_dir);
  const std::string account = std::string(pw->pw_dir) + "/.config/robodig/settings.json";
  struct Case {
    const char* xdg;   // nullptr: unset
    const char* home;  // nullptr: unset
    std::string path;
  } cases[] = {
      {"/cfg", "/home/x", "/cfg/robodig/settings.json"},
      {"cfg", "/home/x", "/home/x/.config/robodig/settings.json"},
      {nullptr, nullptr, account},
      {nullptr, "", account},
      {"", "relative", account},
  };
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  for (const char* n : {"XDG_CONFIG_HOME", "HOME"})
    saved.push_back({n, std::getenv(n) ? std::optional<std::string>(std::getenv(n)) : std::nullopt});
  auto put = [](const std::string& n, const char* v) { v ? setenv(n.c_str(), v, 1) : unsetenv(n.c_str()); };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " / " + (c.home ? c.home : "(unset)"));
    put("XDG_CONFIG_HOME", c.xdg);
    put("HOME", c.home);
    EXPECT_EQ(MachineSettings::defaultPath(), c.path);
  }
  for (auto& [n, v] : saved) put(n, v ? v->c_str() : nullptr);

  Log::clear();
  MachineSettings none = MachineSettings::load("");
  EXPECT_TRUE(none.fullscreen);
  ASSERT_EQ(Log::lines().size(), 1u);
  EXPECT_NE(Log::lines()[0].text.find("not saved"), std::string::npos);
  EXPECT_TRUE(none.save(""));
}

// F12 names its file after the time, which anyone can guess: a link (dangling, or to a file
// outside) or a file already at that name is never written through or over; the shot gets
// a new name of its own inside the screenshots folder.
TEST(Screenshots, ANewShotNeverGoesThroughALinkOrOverAFile) {
  test::TempDir data{"robodig-shots"}, outside{"robodig-outside"};
  const fs::path shots = data.path() / "screenshots";
  fs::create_directories(shots);
  std::ofstream(outside.path() / "victim.png") << "keep";
  // Every name of this second and the next two: dangling links, a link to the victim, a file.
  int n = 0;
  for (int ahead = 0; ahead < 3; ++ahead) {
    std::time_t t = std::time(nullptr) + ahead;
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "robodig-%Y%m%d-%H%M%S", &tm);
    fs::create_symlink(outside.path() / ("made-" + std::to_string(++n) + ".png"), shots / (std::string(stamp) + ".png"));
    fs::create_symlink(outside.path() / "victim.png", shots / (std::string(stamp) + "-2.png"));
    std::ofstream(shots / (std::string(stamp) + "-3.png")) << "older shot";
  }
  PixelImage img;
  img.width = img.height = 2;
  img.pixels.assign(16, 200);
  auto path = Screenshot::writeNewPng(img, data.string());
  ASSERT_TRUE(path) << path.error();
  EXPECT_EQ(fs::path(path.value()).parent_path(), shots);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path.value())));
  EXPECT_GT(fs::file_size(path.value()), 8u);
  for (auto& e : fs::directory_iterator(outside.path()))
    EXPECT_EQ(e.path().filename(), "victim.png") << "a file was made outside: " << e.path();
  std::ifstream victim(outside.path() / "victim.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "keep");
  for (auto& e : fs::directory_iterator(shots))
    if (e.path().filename().string().ends_with("-3.png")) {
      std::ifstream older(e.path());
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(older), {}), "older shot");
    }
}

// Absurd window fields fall back to the defaults of those fields only, never overflowing an
// int or refusing to start; the other fields of the same file are kept.
TEST_F(Settings, AbsurdWindowSizesAndPlacesFallBackToTheirDefaults) {
  const std::string path = MachineSettings::defaultPath();
  // An ofstream creates no folders. Without this the writes below would fail silently and load()
  // would find no file.
  fs::create_directories(fs::path(path).parent_path());
  const MachineSettings d;
  struct Case {
    const char* fields;
    int x, y, width, height;
  };
  // Too small and too absurd are treated differently: a height of -20 is raised to 240, but a
  // width of -5000000000, which no 32-bit int holds, gives the default. The upper limit is
  // inclusive: 16384 is kept while 16385 falls back. Fractions such as 10.5 fall back instead of
  // being rounded.
  const Case cases[] = {
      {R"("windowX": 40, "windowY": -300, "windowWidth": 1024, "windowHeight": 600)", 40, -300, 1024, 600},
      {R"("windowWidth": 100000, "windowHeight": 100000)", d.windowX, d.windowY, d.windowWidth, d.windowHeight},
      {R"("windowX": -1e300, "windowY": 1e300)", d.windowX, d.windowY, d.windowWidth, d.windowHeight},
      {R"("windowX": 3000000000, "windowWidth": -5000000000)", d.windowX, d.windowY, d.windowWidth, d.windowHeight},
      {R"("windowX": 10.5, "windowHeight": 700.25)", d.windowX, d.windowY, d.windowWidth, d.windowHeight},
      {R"("windowWidth": 16384, "windowHeight": 16385)", d.windowX, d.windowY, 16384, d.windowHeight},
      {R"("windowWidth": 10, "windowHeight": -20)", d.windowX, d.windowY, 320, 240},  // small: the smallest window
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // load() reads it.
    std::ofstream(path) << "{\"fullscreen\": false, \"volume\": 0.5, " << c.fields << "}";
    MachineSettings s = MachineSettings::load(path);
    EXPECT_EQ(s.windowX, c.x);
    EXPECT_EQ(s.windowY, c.y);
    EXPECT_EQ(s.windowWidth, c.width);
    EXPECT_EQ(s.windowHeight, c.height);
    EXPECT_FALSE(s.fullscreen) << "the other fields are kept";
    EXPECT_FLOAT_EQ(s.volume, 0.5f);
  }
}

// The graphics quality is "high" or "low"; anything else in the file keeps "high" with an
// error naming the file, and leaves the file's other fields alone.
TEST_F(Settings, GraphicsQualityIsHighOrLowAndAnythingElseKeepsHigh) {
  const std::string path = MachineSettings::defaultPath();
  fs::create_directories(fs::path(path).parent_path());
  EXPECT_EQ(MachineSettings::load(path).quality, "high") << "the default with no file";
  MachineSettings s;
  s.quality = "low";
  ASSERT_TRUE(s.save(path));
  EXPECT_EQ(MachineSettings::load(path).quality, "low");
  for (const char* value : {"\"ultra\"", "0", "\"LOW\"", "null", "[\"low\"]"}) {
    SCOPED_TRACE(value);
    std::ofstream(path) << "{\"volume\": 0.5, \"quality\": " << value << "}";
    Log::clear();
    MachineSettings back = MachineSettings::load(path);
    EXPECT_EQ(back.quality, "high");
    EXPECT_FLOAT_EQ(back.volume, 0.5f);
    ASSERT_FALSE(Log::lines().empty());
    EXPECT_NE(Log::lines().back().text.find("quality"), std::string::npos) << Log::lines().back().text;
    EXPECT_NE(Log::lines().back().text.find(path), std::string::npos);
  }
}

// Material textures share one array: one layer per distinct path, every layer at the
// array's size, and a texture that cannot be used draws as plain colour with one error.
class Atlas : public test::World {
 protected:
  test::TempDir assets{"robodig-atlas"};
  void SetUp() override {
    test::World::SetUp();
    AssetDatabase::setRoot(assets.string());
  }
  void TearDown() override {
    AssetDatabase::setRoot(ROBODIG_SOURCE_ASSETS);
    test::World::TearDown();
  }
  // A w x h PNG whose texel (x, y) is (x, y, blue, 255).
  void png(const std::string& name, int w, int h, uint8_t blue = 7) {
    PixelImage img{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4)};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t* p = &img.pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
        p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = blue, p[3] = 255;
      }
    fs::create_directories((assets / name).parent_path());
    ASSERT_TRUE(Screenshot::writePng(img, (assets / name).string()));
  }
  static int errors() {
    int n = 0;
    for (auto& l : Log::lines()) n += l.text.find("material texture") != std::string::npos;
    return n;
  }
};

TEST_F(Atlas, OneLayerPerTextureEachResampledToTheArraySize) {
  png("a.png", MaterialAtlas::kSide, MaterialAtlas::kSide);
  png("small.png", 4, 2);
  MaterialAtlas atlas;
  EXPECT_EQ(atlas.layerOf(""), -1);
  EXPECT_EQ(atlas.layerOf("a.png"), 0);
  EXPECT_EQ(atlas.layerOf("small.png"), 1);
  EXPECT_EQ(atlas.layerOf("a.png"), 0) << "the same path, the same layer";
  EXPECT_EQ(atlas.takeNew(), (std::vector<int>{0, 1}));
  EXPECT_TRUE(atlas.takeNew().empty()) << "each layer is handed over once";
  const int side = MaterialAtlas::kSide;
  for (int layer : {0, 1}) ASSERT_EQ(atlas.pixels(layer).size(), size_t(side) * size_t(side) * 4);
  auto texel = [&](int layer, int x, int y) { return &atlas.pixels(layer)[(size_t(y) * size_t(side) + size_t(x)) * 4]; };
  EXPECT_EQ(texel(0, 200, 13)[0], 200);
  EXPECT_EQ(texel(0, 200, 13)[1], 13);
  // 4 x 2 stretched over 256 x 256: each source texel covers a 64 x 128 block.
  for (auto [x, y, sx, sy] : {std::array{0, 0, 0, 0}, {63, 127, 0, 0}, {64, 128, 1, 1}, {255, 255, 3, 1}}) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    EXPECT_EQ(texel(1, x, y)[0], sx);
    EXPECT_EQ(texel(1, x, y)[1], sy);
    EXPECT_EQ(texel(1, x, y)[2], 7);
  }
}

TEST_F(Atlas, AnUnusableTextureIsReportedOnceAndTheAtlasHasALimit) {
  assets.write("broken.png", "not a png");
  MaterialAtlas atlas;
  Log::clear();
  EXPECT_EQ(atlas.layerOf("broken.png"), -1);
  EXPECT_EQ(atlas.layerOf("missing.png"), -1);
  EXPECT_EQ(atlas.layerOf("broken.png"), -1);
  EXPECT_EQ(atlas.layerOf("../outside.png"), -1);
  EXPECT_EQ(errors(), 3) << "once per path";
  EXPECT_EQ(atlas.layerCount(), 0);
  for (auto& l : Log::lines()) {
    if (l.text.find("missing.png") == std::string::npos) continue;
    EXPECT_NE(l.text.find("is not drawn"), std::string::npos) << l.text;
  }

  for (int i = 0; i <= MaterialAtlas::kMaxLayers; ++i) png("t" + std::to_string(i) + ".png", 2, 2);
  for (int i = 0; i < MaterialAtlas::kMaxLayers; ++i) EXPECT_EQ(atlas.layerOf("t" + std::to_string(i) + ".png"), i);
  Log::clear();
  EXPECT_EQ(atlas.layerOf("t" + std::to_string(MaterialAtlas::kMaxLayers) + ".png"), -1);
  EXPECT_EQ(errors(), 1);
  EXPECT_EQ(atlas.layerCount(), MaterialAtlas::kMaxLayers);
}

// A material texture edited while the game runs is drawn with its new pixels: when live
// editing replaces them in place, and when the asset cache was cleared (a scene rebuilt) so
// the file is read again. Only the changed layer is handed over again.
TEST_F(Atlas, ATextureEditedWhilePlayingIsCopiedAgain) {
  png("a.png", 2, 2, 7);
  png("b.png", 2, 2, 9);
  MaterialAtlas atlas;
  ASSERT_EQ(atlas.layerOf("a.png"), 0);
  ASSERT_EQ(atlas.layerOf("b.png"), 1);
  atlas.takeNew();
  atlas.refresh();
  EXPECT_TRUE(atlas.takeNew().empty()) << "nothing changed";

  png("a.png", 2, 2, 50);
  LiveReload live(world);
  live.changed({"a.png"});
  atlas.refresh();
  EXPECT_EQ(atlas.takeNew(), (std::vector<int>{0}));
  EXPECT_EQ(atlas.pixels(0)[2], 50);
  EXPECT_EQ(atlas.pixels(1)[2], 9);

  AssetDatabase::clear();
  png("b.png", 2, 2, 60);
  atlas.refresh();
  EXPECT_EQ(atlas.takeNew(), (std::vector<int>{1}));
  EXPECT_EQ(atlas.pixels(1)[2], 60);
  EXPECT_EQ(atlas.layerOf("b.png"), 1) << "the same layer for the same path";

  fs::remove(assets / "a.png");
  AssetDatabase::clear();
  atlas.refresh();
  EXPECT_TRUE(atlas.takeNew().empty());
  EXPECT_EQ(atlas.pixels(0)[2], 50) << "a texture that no longer loads keeps its last pixels";
}

TEST(SdlInput, KeysPointerAndTilt) {
  struct Case {
    SDL_Scancode sc;
    std::optional<Key> key;
  } cases[] = {{SDL_SCANCODE_A, Key::A},           {SDL_SCANCODE_Z, Key::Z},
               {SDL_SCANCODE_1, Key::Alpha1},      {SDL_SCANCODE_0, Key::Alpha0},
               {SDL_SCANCODE_F12, Key::F12},       {SDL_SCANCODE_LSHIFT, Key::LeftShift},
               {SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_AC_BACK, Key::Escape},
               {SDL_SCANCODE_SPACE, Key::Space},   {SDL_SCANCODE_UP, Key::UpArrow},
               {SDL_SCANCODE_KP_5, std::nullopt}};
  for (auto& c : cases) EXPECT_EQ(SdlInput::keyOf(c.sc), c.key) << int(c.sc);

  Vec3 flat = SdlInput::arrowTilt(false, false, false, false);
  EXPECT_EQ(flat, Vec3(0, 0, -1));
  Vec3 t = SdlInput::arrowTilt(false, true, true, false);
  EXPECT_NEAR(glm::length(t), 1, 1e-5f);
  EXPECT_GT(t.x, 0);
  EXPECT_GT(t.y, 0);

  // A window of 640 x 360 points drawn at 1280 x 720 pixels (high DPI): positions come out in
  // pixels from the bottom-left corner.
  SdlInput sdl;
  Input in;
  sdl.setSizes(640, 360, 1280, 720);
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 100, e.button.y = 60;
  EXPECT_TRUE(sdl.feed(e, in));
  e = {};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_LEFT;
  sdl.feed(e, in);
  if (!sdl.hasTiltSensor()) sdl.frame(in);
  in.sample(1.f / 60);
  EXPECT_EQ(in.mousePosition(), Vec2(200, 600));
  EXPECT_TRUE(in.getKeyDown(Key::Mouse0));
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).position, Vec2(200, 600));
  EXPECT_TRUE(in.getKey(Key::LeftArrow));
  if (!sdl.hasTiltSensor()) {
    EXPECT_LT(in.acceleration().x, 0);
  }

  // Touch: the first finger is also the mouse; a second finger is a touch of its own.
  {
    Input touch;
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
      SDL_Event f{};
      f.type = type;
      f.tfinger.fingerId = id;
      f.tfinger.x = x, f.tfinger.y = y;
      sdl.feed(f, touch);
    };
    finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 9, 0.75f, 0.5f);
    touch.sample(1.f / 60);
    EXPECT_TRUE(touch.getMouseButtonDown(0));
    EXPECT_EQ(touch.mousePosition(), Vec2(320, 360));
    EXPECT_EQ(touch.touchCount(), 2);
    finger(SDL_FINGERUP, 7, 0.25f, 0.5f);
    touch.sample(1.f / 60);
    EXPECT_TRUE(touch.getMouseButtonUp(0));
  }

  // A gamepad: south is Jump, the left stick's y is flipped to "up is positive".
  e = {};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  sdl.feed(e, in);
  e = {};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  e.caxis.value = -32767;
  sdl.feed(e, in);
  e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
  e.caxis.value = 30000;
  sdl.feed(e, in);
  // Pressing the sticks: the robot's flight switch (T) and landing (Z); the direction pad's
  // up and down: a weapon and reload in play, and their own keys for the menus.
  for (Uint8 b : {Uint8(SDL_CONTROLLER_BUTTON_LEFTSTICK), Uint8(SDL_CONTROLLER_BUTTON_RIGHTSTICK),
                  Uint8(SDL_CONTROLLER_BUTTON_DPAD_UP), Uint8(SDL_CONTROLLER_BUTTON_DPAD_DOWN)}) {
    SDL_Event p = {};
    p.type = SDL_CONTROLLERBUTTONDOWN;
    p.cbutton.button = b;
    sdl.feed(p, in);
  }
  in.sample(1.f / 60);
  EXPECT_TRUE(in.getKeyDown(Key::T));
  EXPECT_TRUE(in.getKeyDown(Key::Z));
  EXPECT_TRUE(in.getKeyDown(Key::Alpha1));
  EXPECT_TRUE(in.getKeyDown(Key::R));
  EXPECT_TRUE(in.getKeyDown(Key::JoystickDpadUp));
  EXPECT_TRUE(in.getKeyDown(Key::JoystickDpadDown));
  EXPECT_FALSE(in.getKeyDown(Key::JoystickDpadLeft));
  EXPECT_EQ(in.lastDevice(), InputDevice::Gamepad);
  EXPECT_TRUE(in.getButtonDown("Jump"));
  EXPECT_TRUE(in.getButtonDown("Fire"));
  EXPECT_NEAR(in.getAxisRaw("Vertical"), 1, 1e-3f);
}

// SDL's dummy audio driver stands in for a sound card.
TEST(SdlMixer, PlaysClipsOnChannelsAndHonoursThePauses) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlMixer mixer;
  Status s = mixer.open();
  if (!s) GTEST_SKIP() << s.error();
  std::vector<int16_t> pcm(4410, 1000);
  auto clip = AudioClip::fromSamples("beep", 1, pcm);
  auto empty = AudioClip::fromSamples("silence", 1, {});
  // play() returns the SDL channel plus one, which leaves 0 free to mean that nothing was played.
  // That is why the Mix_ calls below subtract one.
  int a = mixer.play(*clip, {.volume = 0.5f, .pitch = 1, .loop = true, .startSeconds = 0});
  int b = mixer.play(*clip, {.volume = 1, .pitch = 2, .loop = false, .startSeconds = 0.05f});
  EXPECT_GT(a, 0);
  EXPECT_GT(b, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(mixer.play(*empty, {}), 0);
  EXPECT_EQ(mixer.play(*clip, {.volume = 1, .pitch = 1, .loop = false, .startSeconds = 5}), 0);  // past its end
  // The order matters: this clip is paused before the global pause, so resumeAll() must wake the
  // second clip but not this one.
  mixer.pause(a);
  mixer.pauseAll();
  mixer.resumeAll();
  EXPECT_TRUE(Mix_Paused(a - 1));  // paused on its own: stays paused
  EXPECT_FALSE(Mix_Paused(b - 1));
  mixer.stop(a);
  // Mix_Playing also counts paused channels as playing, so false here proves that the looping,
  // paused clip was really halted.
  EXPECT_FALSE(Mix_Playing(a - 1));
  mixer.close();
  ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace eng
