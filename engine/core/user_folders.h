// The player's own folders by the base-directory rules of the desktop: where settings and
// saved progress live. An environment without a usable home gives no folder at all, and the
// caller plays without saving rather than writing into the current or the root folder.
#pragma once

#include <string>

namespace eng {

/// The account's home folder: $HOME when it is an absolute path, else the password
/// database's entry for the user; empty when there is neither.
std::string homeFolder();

/// A base folder: `$<variable>` when it is an absolute path (relative ones are ignored, as the
/// rules say), else `<home>/<underHome>`; empty when there is no home folder either.
std::string baseFolder(const char* variable, const char* underHome);

}  // namespace eng
