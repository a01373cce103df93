/*
 * Makes a unique folder with mkdtemp, reads and writes files below it and deletes the tree on
 * destruction, reporting a failed creation or write as a test failure.
 */
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace eng::test {

TempDir::TempDir(std::string_view prefix) {
  std::string tmpl = "/tmp/" + std::string(prefix) + "-XXXXXX";
  // mkdtemp fills in the X's in place, hence the mutable string.
  if (const char* d = ::mkdtemp(tmpl.data()))
    path_ = d;
  else
    ADD_FAILURE() << "cannot make a temporary folder " << tmpl;
}

TempDir::~TempDir() {
  // Still empty when mkdtemp failed.
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void TempDir::write(std::string_view name, std::string_view text) const {
  std::filesystem::path p = path_ / name;
  std::error_code ec;
  std::filesystem::create_directories(p.parent_path(), ec);
  std::ofstream out(p, std::ios::binary);
  out << text;
  if (!out) ADD_FAILURE() << "cannot write " << p;
}

std::string TempDir::read(std::string_view name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace eng::test
