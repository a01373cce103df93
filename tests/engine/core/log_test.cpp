/*
 * Exercises the log's file output: old logs being shifted along at each open, a full file moving
 * aside, repeated lines collapsing into a count, and a folder that cannot be made. The log is
 * process-wide, so the fixture silences the echo and puts it back, and gives each test its own
 * folder. Tests close the file before reading it from disk.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

int occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  // Steps one character past each match, so overlapping matches count too.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class LogFile : public ::testing::Test {
 protected:
  void SetUp() override { eng::Log::setEcho(false); }
  void TearDown() override {
    // Runs before dir_ is destroyed, and also when a failed ASSERT skipped a test's own closeFile.
    eng::Log::closeFile();
    eng::Log::setEcho(true);
  }
  eng::test::TempDir dir_{"robodig-log"};
};

TEST_F(LogFile, KeepsEveryLineAndTheLastRunsLogs) {
  for (int run = 1; run <= 4; ++run) {
    ASSERT_TRUE(eng::Log::openFile(dir_.string(), eng::Log::kDefaultMaxBytes, 2));
    eng::log("run " + std::to_string(run));
    eng::logError("broken " + std::to_string(run));
    eng::Log::closeFile();
  }
  EXPECT_EQ(dir_.read("robodig.log"), "run 4\nerror: broken 4\n");
  EXPECT_EQ(dir_.read("robodig.log.1"), "run 3\nerror: broken 3\n");
  EXPECT_EQ(dir_.read("robodig.log.2"), "run 2\nerror: broken 2\n");
  EXPECT_FALSE(fs::exists(dir_ / "robodig.log.3")) << "two old logs are kept";
}

TEST_F(LogFile, AFullLogMovesAsideAndANewOneStarts) {
  ASSERT_TRUE(eng::Log::openFile(dir_.string(), 64, 1));
  // The twenty lines come to 290 bytes with their newlines, so a 64-byte cap forces several moves,
  // of which only the newest old file may remain.
  for (int i = 0; i < 20; ++i) eng::log("line number " + std::to_string(i));
  eng::Log::closeFile();
  const std::string now = dir_.read("robodig.log"), before = dir_.read("robodig.log.1");
  EXPECT_LE(now.size(), 64u);
  EXPECT_LE(before.size(), 64u);
  EXPECT_NE(now.find("line number 19\n"), std::string::npos) << now;
  EXPECT_FALSE(fs::exists(dir_ / "robodig.log.2"));
}

TEST_F(LogFile, ALineRepeatedEveryFrameIsWrittenAFewTimesWithACount) {
  ASSERT_TRUE(eng::Log::openFile(dir_.string()));
  eng::Log::clear();
  for (int i = 0; i < 100; ++i) eng::log("here3");
  eng::log("once");
  eng::Log::closeFile();
  EXPECT_EQ(eng::Log::count("here3"), 100) << "tests and the trace still see every line";
  const std::string text = dir_.read("robodig.log");
  // The newline in the search text keeps the summary line, where "here3" is followed by a space,
  // out of this tally.
  EXPECT_EQ(occurrences(text, "here3\n"), eng::Log::kRepeatsPerSecond);
  EXPECT_NE(text.find("here3 (and " + std::to_string(100 - eng::Log::kRepeatsPerSecond) + " more like it in a second)"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("once\n"), std::string::npos);
}

TEST_F(LogFile, AFolderThatCannotBeMadeIsNamed) {
  // A plain file stands where a parent folder is needed, so making "file/sub" must fail.
  dir_.write("file", "x");
  eng::Status s = eng::Log::openFile((dir_ / "file" / "sub").string());
  ASSERT_FALSE(s);
  EXPECT_NE(s.error().find("file/sub"), std::string::npos) << s.error();
  eng::log("still captured");
  EXPECT_TRUE(eng::Log::contains("still captured"));
}

}  // namespace
