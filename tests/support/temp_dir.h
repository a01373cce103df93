// The one temporary folder of the tests: made fresh and unique under /tmp, removed with
// everything in it when the TempDir goes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace eng::test {

class TempDir {
 public:
  /// A new empty folder /tmp/<prefix>-XXXXXX.
  explicit TempDir(std::string_view prefix = "robodig-test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string string() const { return path_.string(); }
  /// The path of `name` inside the folder.
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  /// Writes `text` to `name` (folders on the way are made).
  void write(std::string_view name, std::string_view text) const;
  /// The content of `name`, or "" when it cannot be read.
  std::string read(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

}  // namespace eng::test
