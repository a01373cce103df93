// Runs the built program as a player or CI would: headless frames, bad arguments, inspect,
// a recorded replay played back, and a screenshot of the demo scene under a virtual display.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "engine/render/texture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int code = -1;
  std::string out;  // standard output and standard error together
};

class Program : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return (tmp_ / name).string(); }
  void write(const std::string& name, const std::string& text) const { tmp_.write(name, text); }
  std::string read(const std::string& name) const { return tmp_.read(name); }
  // Saves and settings go to this test's folder, never to the real ones.
  // `streams` says what is read: both (the default) or standard output alone ("2>/dev/null").
  Outcome run(const std::string& args, const std::string& prefix = "", const std::string& streams = "2>&1") const {
    std::string cmd = "cd " + dir_ + " && XDG_DATA_HOME=" + dir_ + "/data XDG_CONFIG_HOME=" + dir_ +
                      "/config XDG_STATE_HOME=" + dir_ + "/state " + prefix + " " ROBODIG_BINARY " " + args + " " +
                      streams;
    Outcome r;
    FILE* p = ::popen(cmd.c_str(), "r");
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
  }
  eng::test::TempDir tmp_{"robodig-app"};
  std::string dir_ = tmp_.string();
};

TEST_F(Program, HeadlessRunOfFramesAndValidate) {
  Outcome r = run("--headless --frames 120 --trace " + path("t.jsonl"));
  EXPECT_EQ(r.code, 0) << r.out;
  std::istringstream lines(read("t.jsonl"));
  std::string line;
  int lastFrame = 0;
  bool sawScene = false;
  while (std::getline(lines, line)) {
    auto j = nlohmann::json::parse(line);
    lastFrame = std::max(lastFrame, j["frame"].get<int>());
    sawScene |= j["type"] == "scene" && j["index"] == 0;
  }
  EXPECT_TRUE(sawScene);
  EXPECT_EQ(lastFrame, 120);
  Outcome v = run("--headless --validate");
  EXPECT_EQ(v.code, 0) << v.out;
}

TEST_F(Program, BadArgumentsAndFilesExitWithTwoAndSayWhat) {
  write("broken.jsonl", "{\"frame\": 1, \"key\": \"NoSuchKey\", \"down\": true}\n");
  // A number past a double and an argument nested far past any reader's depth.
  write("huge.jsonl", "{\"frame\": 1, \"axis\": \"Horizontal\", \"value\": 1e400}\n");
  write("deep.jsonl", "{\"frame\": 1, \"call\": \"GameManager.x\", \"arg\": " + std::string(300000, '[') +
                          std::string(300000, ']') + "}\n");
  struct Case {
    std::string args, says;
  } cases[] = {
      {"--headless --frames nope", "--frames"},
      {"--headless --no-such-flag", "--no-such-flag"},
      {"--headless --replay missing.jsonl", "missing.jsonl"},
      {"--headless --replay broken.jsonl", "broken.jsonl:1"},
      {"--headless --replay huge.jsonl", "huge.jsonl:1: bad JSON at column 45: number out of range"},
      {"--headless --replay deep.jsonl", "deep.jsonl:1: bad JSON at column 301: nested deeper than 256 levels"},
      {"--headless --scene nowhere", "nowhere"},
      {"--headless --inspect x:Player", "--inspect"},
      {"--headless --inspect 2:NoSuchObject", "NoSuchObject"},
      {"--headless --scene demo --inspect 2:Sun/Rigidbody", "'Sun' has no Rigidbody at frame 2"},
      {"--headless --pref justakey", "KEY=VALUE"},
      {"--headless --platform ios", "--platform"},
      {"--headless --assets " + dir_, "--assets"},
      {"--headless --screenshot a.png", "window"},
      {"--headless --trace /nonexistent/dir/t.jsonl", "/nonexistent/dir/t.jsonl"},
      {"--windowed --fullscreen --headless", "--fullscreen"},
      {"--headless --replay " + dir_, "is a folder, not a file"},
  };
  for (auto& c : cases) {
    Outcome r = run(c.args);
    EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
  }
}

TEST_F(Program, WithoutADisplayItSaysSoAndNamesHeadless) {
  Outcome r = run("--windowed --no-sound --frames 1", "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11");
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("display"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("--headless"), std::string::npos) << r.out;
}

// The terminal shows errors only (everything with --verbose); the log file in the state
// folder and the trace keep every line, and the log of the run before is kept beside it.
TEST_F(Program, TheTerminalStaysQuietAndTheLogFileKeepsEveryLine) {
  Outcome quiet = run("--headless --scene 3 --level 1 --frames 200 --trace " + path("t.jsonl"));
  ASSERT_EQ(quiet.code, 0) << quiet.out;
  EXPECT_EQ(quiet.out, "");
  const std::string log = read("state/robodig/robodig.log");
  EXPECT_NE(log.find("sound: off (--headless)\n"), std::string::npos) << log;
  EXPECT_NE(read("t.jsonl").find("\"text\":\"sound: off (--headless)\""), std::string::npos);

  Outcome verbose = run("--headless --frames 2 --verbose");
  EXPECT_NE(verbose.out.find("sound: off (--headless)"), std::string::npos) << verbose.out;
  EXPECT_EQ(read("state/robodig/robodig.log.1"), log);
  EXPECT_NE(read("state/robodig/robodig.log").find("sound: off"), std::string::npos);

  Outcome bad = run("--headless --replay " + path("t.jsonl"));
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.out.find("t.jsonl"), std::string::npos) << "errors still reach the terminal: " << bad.out;
}

// Standard output holds only what --inspect asked for: the whole of it is one JSON document.
TEST_F(Program, InspectAloneIsValidJsonOnStandardOutput) {
  Outcome r = run("--headless --scene 3 --level 1 --inspect 120:Player/Transform", "", "2>/dev/null");
  ASSERT_EQ(r.code, 0) << r.out;
  auto j = nlohmann::json::parse(r.out, nullptr, false);
  ASSERT_FALSE(j.is_discarded()) << r.out.substr(0, 400);
  EXPECT_EQ(j["frame"], 120);
  EXPECT_EQ(j["component"]["type"], "Transform");
}

// The game's controls file is part of the game: without it (or with a broken one) the program
// and --validate say so and stop, instead of playing with other keys than its replays expect.
TEST_F(Program, AMissingOrBrokenControlsFileIsAnError) {
  write("assets/build.json", R"({"scenes": [{"index": 0, "name": "empty", "file": "scenes/empty.json"}]})");
  write("assets/scenes/empty.json", R"({"objects": []})");
  for (const char* args : {"--headless --frames 2 --assets assets", "--headless --validate --assets assets"}) {
    Outcome r = run(args);
    EXPECT_EQ(r.code, 2) << args << "\n" << r.out;
    EXPECT_NE(r.out.find("input.json"), std::string::npos) << r.out;
  }
  write("assets/input.json", "{\"buttons\": {\"Jump\": [\"Space\",]}}");
  Outcome broken = run("--headless --frames 2 --assets assets");
  EXPECT_EQ(broken.code, 2);
  EXPECT_NE(broken.out.find("input.json: line 1"), std::string::npos) << broken.out;
}

TEST_F(Program, InspectPrintsObjectsComponentsAndProcessState) {
  Outcome r = run("--headless --scene demo --pref coins=250 --inspect 3:Sun/Light");
  ASSERT_EQ(r.code, 0) << r.out;
  auto start = r.out.find('{');
  ASSERT_NE(start, std::string::npos) << r.out;
  auto j = nlohmann::json::parse(r.out.substr(start, r.out.rfind('}') - start + 1));
  EXPECT_EQ(j["frame"], 3);
  EXPECT_EQ(j["component"]["type"], "Light");
  EXPECT_NEAR(j["component"]["intensity"].get<double>(), 1.1, 1e-6);
  EXPECT_TRUE(j["process"].contains("GameManager")) << j["process"].dump();
}

TEST_F(Program, RecordedReplayPlaysBackToTheSameTrace) {
  write("input.jsonl",
        "{\"frame\": 2, \"key\": \"Space\", \"down\": true}\n"
        "{\"frame\": 4, \"key\": \"Space\", \"down\": false}\n"
        "{\"frame\": 5, \"axis\": \"Horizontal\", \"value\": 0.5}\n"
        "{\"frame\": 6, \"pointer\": \"down\", \"x\": 640, \"y\": 360}\n"
        "{\"frame\": 8, \"pointer\": \"up\", \"x\": 650, \"y\": 360}\n"
        "{\"frame\": 9, \"call\": \"Light.NoSuchMethod\"}\n");
  Outcome a = run("--headless --scene demo --frames 30 --replay input.jsonl --record rec.jsonl --trace a.jsonl");
  ASSERT_EQ(a.code, 0) << a.out;
  std::string rec = read("rec.jsonl");
  EXPECT_NE(rec.find("\"Space\""), std::string::npos) << rec;
  EXPECT_NE(rec.find("\"pointer\""), std::string::npos) << rec;
  // The scripted call is no player input: it is not recorded, and its error is traced.
  EXPECT_EQ(rec.find("NoSuchMethod"), std::string::npos) << rec;
  EXPECT_NE(read("a.jsonl").find("input.jsonl:6"), std::string::npos) << read("a.jsonl");

  Outcome b = run("--headless --scene demo --frames 30 --replay rec.jsonl --trace b.jsonl");
  ASSERT_EQ(b.code, 0) << b.out;
  Outcome c = run("--headless --scene demo --frames 30 --replay rec.jsonl --trace c.jsonl");
  ASSERT_EQ(c.code, 0) << c.out;
  EXPECT_EQ(read("b.jsonl"), read("c.jsonl"));
  // Without the failed call the traces agree line for line.
  std::string ta = read("a.jsonl"), tb = read("b.jsonl");
  std::istringstream la(ta);
  std::string line, filtered;
  while (std::getline(la, line))
    if (line.find("NoSuchMethod") == std::string::npos) filtered += line + "\n";
  EXPECT_EQ(filtered, tb);
}

// The prefab cache and the object id table are process objects that are never destroyed, so
// the prefab templates freed at exit find their ids (this once corrupted the heap at exit).
TEST_F(Program, ASceneWithPrefabsExitsCleanly) {
  write("assets/build.json", R"({"scenes": [{"index": 0, "name": "crates", "file": "scenes/crates.json"}]})");
  write("assets/prefabs/crate.json", R"({"name":"Crate"})");
  fs::copy_file(ROBODIG_SOURCE_ASSETS "/input.json", path("assets/input.json"));
  write("assets/scenes/crates.json",
        R"({"objects": [{"prefab": "prefabs/crate.json"}, {"prefab": "prefabs/crate.json", "name": "Second"}]})");
  Outcome r = run("--headless --frames 5 --assets assets --inspect 2:Second");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("\"Second\""), std::string::npos) << r.out;
}

TEST_F(Program, ScreenshotOfTheDemoSceneUnderXvfb) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  Outcome r = run("--windowed --no-sound --scene demo --screenshot shot.png --at-frame 10",
                  "xvfb-run -a -s '-screen 0 1280x720x24'");
  ASSERT_EQ(r.code, 0) << r.out;
  auto img = eng::Texture::loadFile(path("shot.png"));
  ASSERT_TRUE(img) << img.error();
  const eng::Texture& t = *img.value();
  ASSERT_EQ(t.width, 1280);
  ASSERT_EQ(t.height, 720);
  auto px = [&](int x, int y) { return &t.pixels[(size_t(y) * size_t(t.width) + size_t(x)) * 4]; };
  // Not one colour: many distinct colours across the frame.
  std::set<uint32_t> colours;
  for (int y = 0; y < t.height; y += 7)
    for (int x = 0; x < t.width; x += 7) {
      const uint8_t* p = px(x, y);
      colours.insert(uint32_t(p[0] >> 3) << 10 | uint32_t(p[1] >> 3) << 5 | uint32_t(p[2] >> 3));
    }
  EXPECT_GT(colours.size(), 40u);
  // The title's glyphs: white and yellow pixels in the band at the top centre, where the sky
  // is neither.
  int white = 0, yellow = 0;
  for (int y = 20; y < 100; ++y)
    for (int x = 400; x < 880; ++x) {
      const uint8_t* p = px(x, y);
      if (p[0] > 235 && p[1] > 235 && p[2] > 235) white++;
      if (p[0] > 220 && p[1] > 170 && p[2] < 120) yellow++;
    }
  EXPECT_GT(white, 300);
  EXPECT_GT(yellow, 150);
  // The button's label: white on the blue button at the bottom centre.
  int label = 0, blue = 0;
  for (int y = 600; y < 690; ++y)
    for (int x = 500; x < 780; ++x) {
      const uint8_t* p = px(x, y);
      if (p[0] > 235 && p[1] > 235 && p[2] > 235) label++;
      if (p[2] > 200 && p[0] < 80) blue++;
    }
  EXPECT_GT(label, 100);
  EXPECT_GT(blue, 5000);
}

// A screenshot of a replay's frame ends the run there, however long the replay goes on.
TEST_F(Program, AScreenshotOfAReplayStopsAtItsFrame) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  write("long.jsonl",
        "{\"frame\": 2, \"key\": \"Space\", \"down\": true}\n"
        "{\"frame\": 3000, \"key\": \"Space\", \"down\": false}\n");
  Outcome r =
      run("--windowed --no-sound --scene demo --replay long.jsonl --screenshot shot.png --at-frame 12 --trace t.jsonl",
          "xvfb-run -a -s '-screen 0 1280x720x24'");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(fs::exists(path("shot.png")));
  EXPECT_NE(read("t.jsonl").find("{\"exitCode\":0,\"frame\":12,\"frames\":12,\"type\":\"end\"}"), std::string::npos)
      << read("t.jsonl");
}

// The last save of a run that cannot be written is one line and exit code 1; the store and
// its backup stay as they were.
TEST_F(Program, AFailedFinalSaveIsOneLineAndExitCodeOne) {
  struct Case {
    const char* name;
    std::function<void(const std::string& save)> damage;  // the save folder already holds a good store
    bool storeKept;                                       // prefs.json and .bak are still the old ones
  };
  const Case cases[] = {
      {"prefs.json is a folder",
       [](const std::string& save) {
         fs::rename(save + "/prefs.json", save + "/kept.json");
         fs::create_directories(save + "/prefs.json/inside");
       },
       false},
      {"the temporary file cannot be made",
       [](const std::string& save) { fs::create_directories(save + "/prefs.json.tmp/inside"); }, true},
      {"the backup cannot be made",
       [](const std::string& save) { fs::create_directories(save + "/prefs.json.bak.tmp/x"); }, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string save = path("save" + std::to_string(++n));
    ASSERT_EQ(run("--headless --frames 1 --save-dir " + save + " --pref coins=5").code, 0);
    ASSERT_EQ(run("--headless --frames 1 --save-dir " + save + " --pref coins=6").code, 0);  // a backup too
    c.damage(save);
    auto bytes = [&](const std::string& name) {
      std::ifstream in(save + "/" + name);
      std::stringstream s;
      s << in.rdbuf();
      return s.str();
    };
    const std::string store = bytes("prefs.json"), backup = bytes("prefs.json.bak");
    Outcome r = run("--headless --frames 1 --save-dir " + save + " --pref coins=7");
    EXPECT_EQ(r.code, 1) << r.out;
    size_t lines = 0;
    for (size_t at = r.out.find("failed"); at != std::string::npos; at = r.out.find("failed", at + 1)) ++lines;
    EXPECT_EQ(lines, 1u) << r.out;
    EXPECT_NE(r.out.find("PlayerPrefs: saving " + save + "/prefs.json failed"), std::string::npos) << r.out;
    if (c.storeKept) {
      EXPECT_EQ(bytes("prefs.json"), store);
      EXPECT_NE(store.find("\"coins\": 6"), std::string::npos);
    } else {
      EXPECT_TRUE(fs::is_directory(save + "/prefs.json"));
    }
    EXPECT_EQ(bytes("prefs.json.bak"), backup);
  }
}

// A store of a newer game version: the run says so, plays from the defaults, exits with 0 and
// leaves the file byte for byte.
TEST_F(Program, AStoreOfANewerVersionIsLeftAsItIs) {
  const std::string save = path("newer");
  ASSERT_EQ(run("--headless --frames 1 --save-dir " + save + " --pref coins=5").code, 0);
  std::string text;
  {
    std::ifstream in(save + "/prefs.json");
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
  }
  text.replace(text.find("\"version\": 1"), 12, "\"version\": 7");
  std::ofstream(save + "/prefs.json") << text;
  Outcome r = run("--headless --frames 2 --save-dir " + save + " --pref coins=9");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("written by a newer version of the game"), std::string::npos) << r.out;
  std::ifstream in(save + "/prefs.json");
  std::stringstream after;
  after << in.rdbuf();
  EXPECT_EQ(after.str(), text);
  EXPECT_FALSE(fs::exists(save + "/prefs.json.bak"));
}

// --fresh alone plays from a temporary folder of its own, which is gone when the run ends,
// whichever way it ends.
TEST_F(Program, FreshWithoutASaveDirLeavesNoTemporaryFolder) {
  const std::string tmp = path("tmp");
  const std::string cases[] = {"--headless --fresh --frames 30 --pref coins=5",
                               "--headless --fresh --scene 3 --level 2 --frames 5",
                               "--headless --fresh --inspect 1:NoSuchObject"};
  for (const std::string& args : cases) {
    SCOPED_TRACE(args);
    fs::create_directories(tmp);
    Outcome r = run(args, "TMPDIR=" + tmp);
    EXPECT_NE(r.code, -1) << r.out;
    EXPECT_TRUE(fs::is_empty(tmp)) << "a temporary folder was left behind";
    EXPECT_FALSE(fs::exists(path("data/robodig/prefs.json"))) << "the player's own store was not touched";
  }
}

}  // namespace
