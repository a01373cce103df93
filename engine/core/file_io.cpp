/*
 * Reads whole files within a size limit and replaces files in one step. A write goes to a uniquely
 * named temporary in the target's own folder, is flushed and closed, and only then renamed over
 * the target, so the order of those steps is what protects the old content. System errors become
 * messages through failure, which takes the error number as an argument because later clean-up
 * calls may change errno.
 */
#include "engine/core/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>

namespace eng {
namespace {
Error failure(const char* what, const std::string& file, int err) {
  return Error{std::string(what) + " " + file + ": " + std::strerror(err)};
}

const char* kindOfFile(mode_t m) {
  if (S_ISDIR(m)) return "a folder";
  if (S_ISFIFO(m)) return "a FIFO";
  if (S_ISCHR(m)) return "a character device";
  if (S_ISBLK(m)) return "a block device";
  if (S_ISSOCK(m)) return "a socket";
  return "not a regular file";
}

// "<dir>", "<name>" of a path; "." for a bare name.
std::pair<std::string, std::string> splitPath(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  // The root needs its own case: "/a" would otherwise give an empty folder name.
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// True for "<name>.tmp-XXXXXX", the names createTempBeside makes.
bool isUniqueTemp(std::string_view entry, std::string_view name) {
  const std::string_view mark = ".tmp-";
  // The 6 is the length of the part mkostemp fills in: for "save.json" an entry matches at 9 + 5 +
  // 6 = 20 characters.
  return entry.size() == name.size() + mark.size() + 6 && entry.starts_with(name) &&
         entry.substr(name.size(), mark.size()) == mark;
}

void removeStaleTemps(const std::string& target) {
  ::unlink((target + ".tmp").c_str());  // the fixed name older versions used (file or link)
  auto [dir, name] = splitPath(target);
  DIR* d = ::opendir(dir.c_str());
  // Clean-up is best effort: a folder that cannot be listed does not stop the save.
  if (!d) return;
  const std::time_t now = std::time(nullptr);
  while (dirent* e = ::readdir(d)) {
    if (!isUniqueTemp(e->d_name, name)) continue;
    std::string p = dir + "/" + e->d_name;
    struct stat st;
    // A younger one may be another process's save in progress.
    if (::lstat(p.c_str(), &st) == 0 && now - st.st_mtime > 60) ::unlink(p.c_str());
  }
  ::closedir(d);
}
}  // namespace

Result<std::string> readTextFile(const std::string& path, const ReadLimits& limits) {
  // O_NONBLOCK lets the open of a FIFO with no writer return at once, so the type checks below get
  // to run. O_NOCTTY keeps a terminal from becoming the process's controlling terminal.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return failure("cannot open", path, errno);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st;
  // Checking the open descriptor rather than the path means the file examined is the one read.
  if (::fstat(fd, &st) != 0) return failure("cannot read", path, errno);
  if (S_ISDIR(st.st_mode)) return Error{"cannot read " + path + ": it is a folder"};
  if (limits.regularOnly && !S_ISREG(st.st_mode))
    return Error{"cannot read " + path + ": it is " + kindOfFile(st.st_mode) + ", not a regular file"};
  auto tooLong = [&] { return Error{"cannot read " + path + ": longer than " + std::to_string(limits.maxBytes) + " bytes"}; };
  if (S_ISREG(st.st_mode) && uint64_t(st.st_size) > limits.maxBytes) return tooLong();
  std::string text;
  if (S_ISREG(st.st_mode) && st.st_size > 0) text.reserve(size_t(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
      return Error{"cannot read " + path + ": nothing to read yet (a pipe or device that is not a file)"};
    if (n < 0) return failure("cannot read", path, errno);
    if (n == 0) break;
    // Tested before appending, so text never grows past maxBytes whatever size fstat reported.
    if (text.size() + size_t(n) > limits.maxBytes) return tooLong();  // a file that grew, or an endless stream
    text.append(buf, size_t(n));
  }
  return text;
}

Result<TempFile> createTempBeside(const std::string& target, unsigned mode) {
  // Runs before the new temporary exists, so leftovers of interrupted saves do not pile up beside
  // the target.
  removeStaleTemps(target);
  std::string name = target + ".tmp-XXXXXX";
  // mkostemp creates with O_EXCL, which never opens an existing file or follows a link.
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return failure("cannot create a temporary file beside", target, errno);
  // mkostemp creates the file with owner-only access; fchmod then sets exactly the requested mode,
  // which the umask does not reduce.
  if (::fchmod(fd, mode_t(mode)) != 0) {
    int err = errno;
    ::close(fd);
    ::unlink(name.c_str());
    return failure("cannot set the mode of", name, err);
  }
  return TempFile{fd, name};
}

Result<std::vector<uint8_t>> readBinaryFile(const std::string& path, uint64_t maxBytes, const std::string& name,
                                            std::string_view what) {
  const std::string the = std::string(" the ") + std::string(what);
  // A FIFO or a device at an asset's path would block the open or never end: files only.
  struct stat st {};
  // A failed stat falls through on purpose: the open below then reports the missing file.
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return Error{name + ":" + the + " is not a regular file"};
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return Error{name + ": cannot open" + the};
  // The stream was opened at its end, so the position is the size, known before any memory is set
  // aside.
  const std::streamoff size = in.tellg();
  if (size < 0) return Error{name + ": cannot read" + the};
  if (uint64_t(size) > maxBytes)
    return Error{name + ":" + the + " is larger than " + std::to_string(maxBytes >> 20) + " MB"};
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.seekg(0);
  // An empty file skips the read and returns an empty vector.
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return Error{name + ": cannot read" + the};
  return bytes;
}

Status writeFileAtomically(const std::string& path, std::string_view bytes, unsigned mode) {
  auto made = createTempBeside(path, mode);
  if (!made) return Error{made.error()};
  int fd = made.value().fd;
  const std::string tmp = made.value().path;
  // Shared exit for failures before the rename: closes the descriptor if still open, removes the
  // temporary and leaves the target untouched.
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
    // A write may take only part of the bytes, hence the loop. A return of 0 sets no errno, so it
    // is reported as a full disk.
    if (n <= 0) return abandon("cannot write", n < 0 ? errno : ENOSPC);
    p += n;
    left -= size_t(n);
  }
  if (::fsync(fd) != 0) return abandon("cannot flush", errno);
  int rc = ::close(fd);
  // The descriptor is given up even when close fails; -1 stops abandon from closing it a second
  // time.
  fd = -1;
  if (rc != 0) return abandon("cannot close", errno);
  // Both names are in one folder, so the rename replaces the target in a single step: a reader
  // opens either the old file or the new one.
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    return failure("cannot replace", path, err);
  }
  // The rename itself must reach the disk too.
  const std::string dir = splitPath(path).first;
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return failure("cannot open the folder", dir, errno);
  rc = ::fsync(dfd);
  // Saved before close, which could overwrite it.
  int err = errno;
  ::close(dfd);
  if (rc != 0) return failure("cannot flush the folder", dir, err);
  return {};
}

Result<std::string> setFileAside(const std::string& path, std::string_view tag) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
  const std::string base = path + "." + std::string(tag) + "-" + stamp;
  std::string target = base;
  struct stat st;
  // Finds an unused name, since rename would replace an existing file: a second move within the
  // same second gets "-2", the next "-3". lstat also counts a dangling link as taken.
  for (int i = 2; ::lstat(target.c_str(), &st) == 0; ++i) target = base + "-" + std::to_string(i);
  if (::rename(path.c_str(), target.c_str()) != 0) return failure("cannot move aside", path, errno);
  return target;
}

}  // namespace eng
