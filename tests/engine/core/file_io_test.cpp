#include "engine/core/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace eng {
namespace {

// A capped binary read: the cap is checked before anything is read, a file exactly at the cap
// is read whole, and every error names the file as the caller knows it.
TEST(ReadBinaryFile, ReadsUpToItsCapAndNamesTheFileInEveryError) {
  test::TempDir dir;
  const uint64_t cap = 3ull << 20;
  const std::string atCap(cap, 'x');
  dir.write("at_cap.bin", atCap);
  dir.write("over_cap.bin", atCap + "y");
  dir.write("empty.bin", "");
  dir.write("small.bin", std::string("\0\x01\xff", 3));
  // A FIFO with no writer would block the open for ever; a folder never reads.
  ASSERT_EQ(::mkfifo((dir / "pipe.wav").c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "folder.wav");

  struct Case {
    const char* file;
    size_t size;        ///< bytes read, when it succeeds
    const char* error;  ///< the whole message, when it fails
  };
  const Case cases[] = {
      {"at_cap.bin", size_t(cap), nullptr},
      {"empty.bin", 0, nullptr},
      {"small.bin", 3, nullptr},
      {"over_cap.bin", 0, "sounds/x.wav: the sound file is larger than 3 MB"},
      {"missing.bin", 0, "sounds/x.wav: cannot open the sound file"},
      {"pipe.wav", 0, "sounds/x.wav: the sound file is not a regular file"},
      {"folder.wav", 0, "sounds/x.wav: the sound file is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto r = readBinaryFile((dir / c.file).string(), cap, "sounds/x.wav", "sound file");
    if (c.error) {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.error(), c.error);
    } else {
      ASSERT_TRUE(r.ok()) << r.error();
      EXPECT_EQ(r.value().size(), c.size);
    }
  }
  auto small = readBinaryFile((dir / "small.bin").string(), cap, "small", "file");
  ASSERT_TRUE(small.ok());
  EXPECT_EQ(small.value(), (std::vector<uint8_t>{0x00, 0x01, 0xff}));
}

}  // namespace
}  // namespace eng
