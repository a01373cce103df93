/*
 * Finds absolute folder paths from the environment, with the user database as second source for
 * the home folder, and answers an empty string when neither helps.
 */
#include "engine/core/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace eng {

std::string homeFolder() {
  if (const char* h = std::getenv("HOME"); h && h[0] == '/') return h;
  passwd pw{};
  passwd* found = nullptr;
  std::vector<char> buf(16384);
  if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/')
    return found->pw_dir;
  return {};
}

std::string baseFolder(const char* variable, const char* underHome) {
  if (const char* v = std::getenv(variable); v && v[0] == '/') return v;
  std::string home = homeFolder();
  if (home.empty()) return {};
  // A trailing slash goes, so `/home/u/` and `.config` give `/home/u/.config`.
  if (home.size() > 1 && home.back() == '/') home.pop_back();
  return (home == "/" ? "" : home) + "/" + underHome;
}

}  // namespace eng
