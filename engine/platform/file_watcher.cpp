#include "engine/platform/file_watcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace eng {

namespace fs = std::filesystem;

namespace {

// Editors save by writing in place (close after write) or by writing a new file and moving
// it over the old one; both count. Folder events keep the watch list whole.
constexpr uint32_t kFileEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE;
constexpr uint32_t kMask = kFileEvents | IN_DELETE_SELF | IN_ONLYDIR;

std::string join(const std::string& dir, const std::string& name) { return dir.empty() ? name : dir + "/" + name; }

}  // namespace

Result<std::unique_ptr<FileWatcher>> FileWatcher::open(const std::string& folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return Error{"watch: '" + folder + "' is not a folder"};
  int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) return Error{std::string("watch: cannot start file notifications: ") + std::strerror(errno)};
  std::unique_ptr<FileWatcher> w(new FileWatcher(fd, folder));
  if (!w->watchTree("")) return Error{"watch: cannot watch '" + folder + "': " + std::strerror(errno)};
  return w;
}

FileWatcher::~FileWatcher() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileWatcher::watchTree(const std::string& relative, std::vector<std::string>* found) {
  const std::string full = relative.empty() ? root_ : root_ + "/" + relative;
  int wd = inotify_add_watch(fd_, full.c_str(), kMask);
  if (wd < 0) return false;
  dirs_[wd] = relative;
  std::error_code ec;
  for (fs::directory_iterator it(full, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string child = join(relative, it->path().filename().string());
    if (it->is_directory(ec) && !it->is_symlink(ec))
      watchTree(child, found);
    else if (found && it->is_regular_file(ec))
      found->push_back(child);
  }
  return true;
}

std::vector<std::string> FileWatcher::poll() {
  std::vector<std::string> changed;
  alignas(inotify_event) char buf[16 * 1024];
  for (;;) {
    ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n <= 0) break;  // EAGAIN: nothing more for now
    for (char* p = buf; p < buf + n;) {
      auto* e = reinterpret_cast<inotify_event*>(p);
      p += sizeof(inotify_event) + e->len;
      auto dir = dirs_.find(e->wd);
      if (dir == dirs_.end()) continue;
      if (e->mask & (IN_DELETE_SELF | IN_IGNORED)) {
        dirs_.erase(dir);
        continue;
      }
      if (e->len == 0) continue;
      std::string path = join(dir->second, e->name);
      if (e->mask & IN_ISDIR) {
        if (e->mask & (IN_CREATE | IN_MOVED_TO)) {
          std::vector<std::string> found;
          watchTree(path, &found);
          for (auto& f : found)
            if (std::find(changed.begin(), changed.end(), f) == changed.end()) changed.push_back(f);
        }
        continue;
      }
      // A file made empty and then written shows as a create and a close; the close says it
      // is whole, so a bare create is only taken for files moved or linked in.
      if (!(e->mask & (IN_CLOSE_WRITE | IN_MOVED_TO))) continue;
      if (std::find(changed.begin(), changed.end(), path) == changed.end()) changed.push_back(path);
    }
  }
  return changed;
}

}  // namespace eng
