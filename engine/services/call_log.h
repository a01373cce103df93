// The list of calls a service received, kept so that tests (and `--inspect`) can read what the
// game asked of the device services. Every service owns one and clears it on a process reset.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// Ordered record of the calls made to one service, one text per call ("showBanner Top ...").
class CallLog {
 public:
  void add(std::string call) { calls_.push_back(std::move(call)); }
  const std::vector<std::string>& all() const { return calls_; }
  /// True when some recorded call equals `call` exactly.
  bool contains(std::string_view call) const {
    for (auto& c : calls_)
      if (c == call) return true;
    return false;
  }
  /// Number of recorded calls that equal `call` exactly.
  int count(std::string_view call) const {
    int n = 0;
    for (auto& c : calls_) n += c == call;
    return n;
  }
  void clear() { calls_.clear(); }

 private:
  std::vector<std::string> calls_;
};

}  // namespace eng
