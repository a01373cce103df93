// Opens web addresses (store pages, privacy pages) in the system browser. Only http and
// https addresses that pass our own check are handed on, to an opener the platform layer
// sets (it starts the desktop's URL handler without a shell); anything else is refused with
// an error line. Headless runs record the request and never start a process.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace eng {

/// One openURL request and what became of it.
struct BrowserCall {
  std::string url;
  bool accepted = false;  ///< passed the check
  bool opened = false;    ///< handed to the opener
  std::string reason;     ///< why it was refused, or why it was not opened
};

/// Static browser access; eng::resetProcess() clears the record (the opener stays: the
/// platform sets it once).
class Browser {
 public:
  /// Longest address accepted.
  static constexpr size_t kMaxLength = 2048;

  /// Opens `url` if it passes check(); true when it was accepted.
  static bool openURL(const std::string& url);
  /// Accepts "http://" or "https://" addresses whose host is letters, digits, dots and
  /// hyphens (with an optional port) and which hold no spaces, quotes, backslashes, angle
  /// brackets, control or non-ASCII characters, up to kMaxLength characters.
  static Status check(std::string_view url);
  /// The platform's opener; returns false when the system could not open the address.
  static void setOpener(std::function<bool(const std::string&)> opener);

  static const std::vector<BrowserCall>& calls();
};

}  // namespace eng
