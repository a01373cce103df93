#include "engine/platform/file_watcher.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "tests/support/temp_dir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

TEST(FileWatcher, ReportsWritesAndMovesBelowTheFolderEachOnce) {
  test::TempDir dir("robodig-watch");
  dir.write("prefabs/crate.json", "{}");
  dir.write("scenes/yard.json", "{}");
  auto opened = FileWatcher::open(dir.string());
  ASSERT_TRUE(opened) << opened.error();
  FileWatcher& w = *opened.value();
  EXPECT_TRUE(w.poll().empty());

  dir.write("prefabs/crate.json", "{\"a\": 1}");  // written in place, twice
  dir.write("prefabs/crate.json", "{\"a\": 2}");
  // An editor's save: a new file moved over the old one.
  dir.write("scenes/.yard.json.swp", "{}");
  fs::rename(dir / "scenes/.yard.json.swp", dir / "scenes/yard.json");
  EXPECT_EQ(w.poll(), (std::vector<std::string>{"prefabs/crate.json", "scenes/.yard.json.swp", "scenes/yard.json"}));
  EXPECT_TRUE(w.poll().empty()) << "each change is reported once";

  // A folder made while watching is watched too, and a file written into it at once (before
  // its watch could begin) is not missed.
  dir.write("textures/ui/badge.png", "png");
  EXPECT_EQ(w.poll(), (std::vector<std::string>{"textures/ui/badge.png"}));
  dir.write("textures/ui/badge.png", "png2");
  EXPECT_EQ(w.poll(), (std::vector<std::string>{"textures/ui/badge.png"}));
}

TEST(FileWatcher, AFolderThatIsNotThereIsAnError) {
  auto opened = FileWatcher::open("/nonexistent/robodig-assets");
  ASSERT_FALSE(opened);
  EXPECT_NE(opened.error().find("/nonexistent/robodig-assets"), std::string::npos);
}

}  // namespace
}  // namespace eng
