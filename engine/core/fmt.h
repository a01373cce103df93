// Small formatting helpers (g++ 12 has no <format>): "{}" placeholders filled in order, and
// zero-padded integers for timers and scores.
#pragma once

#include <sstream>
#include <string>
#include <string_view>

namespace eng {

namespace detail {
inline void fmtInto(std::ostringstream& out, std::string_view f) { out << f; }
template <class A, class... R>
void fmtInto(std::ostringstream& out, std::string_view f, const A& a, const R&... rest) {
  auto p = f.find("{}");
  if (p == std::string_view::npos) {
    out << f;
    return;
  }
  out << f.substr(0, p) << a;
  fmtInto(out, f.substr(p + 2), rest...);
}
}  // namespace detail

/// Replaces each "{}" in `f` with the next argument, streamed.
template <class... A>
std::string fmt(std::string_view f, const A&... args) {
  std::ostringstream out;
  detail::fmtInto(out, f, args...);
  return out.str();
}

/// `value` written with at least `width` digits, zero-padded ("{0:00}" style).
std::string padInt(long long value, int width);

}  // namespace eng
