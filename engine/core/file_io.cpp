#include "engine/core/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace eng {
namespace {
Error failure(const char* what, const std::string& file, int err) {
  return Error{std::string(what) + " " + file + ": " + std::strerror(err)};
}
}  // namespace

Result<std::string> readTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return failure("cannot open", path, errno);
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return failure("cannot read", path, errno);
  return text.str();
}

Result<std::vector<uint8_t>> readBinaryFile(const std::string& path, uint64_t maxBytes, const std::string& name,
                                            std::string_view what) {
  const std::string the = std::string(" the ") + std::string(what);
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return Error{name + ": cannot open" + the};
  const std::streamoff size = in.tellg();
  if (size < 0) return Error{name + ": cannot read" + the};
  if (uint64_t(size) > maxBytes)
    return Error{name + ":" + the + " is larger than " + std::to_string(maxBytes >> 20) + " MB"};
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return Error{name + ": cannot read" + the};
  return bytes;
}

Status writeFileAtomically(const std::string& path, std::string_view bytes, unsigned mode) {
  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode);
  if (fd < 0) return failure("cannot create", tmp, errno);
  auto abandon = [&](const char* what, int err) {
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    return failure(what, tmp, err);
  };
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return abandon("cannot write", n < 0 ? errno : ENOSPC);
    p += n;
    left -= size_t(n);
  }
  if (::fsync(fd) != 0) return abandon("cannot flush", errno);
  int rc = ::close(fd);
  fd = -1;
  if (rc != 0) return abandon("cannot close", errno);
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    return failure("cannot replace", path, err);
  }
  // The rename itself must reach the disk too.
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  const std::string dir = parent.empty() ? std::string(".") : parent.string();
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return failure("cannot open the folder", dir, errno);
  rc = ::fsync(dfd);
  int err = errno;
  ::close(dfd);
  if (rc != 0) return failure("cannot flush the folder", dir, err);
  return {};
}

}  // namespace eng
