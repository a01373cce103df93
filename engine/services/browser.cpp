/*
 * Decides whether a web address may leave the program and, if so, passes it to the function the
 * platform installed. openURL runs check first, then either records the request (headless),
 * reports that no opener is set, or calls the opener. Refused and accepted addresses alike end up
 * as a BrowserCall in the shared list, with the reason when nothing was opened.
 */
#include "engine/services/browser.h"

#include <cctype>

#include "engine/core/log.h"
#include "engine/core/process.h"
#include "engine/services/application.h"

namespace eng {
namespace {

struct State {
  std::vector<BrowserCall> calls;
};

State& state() { return processObject<State>(); }

// The platform's way to open an address; set once at start-up, kept across resets.
struct Opener {
  std::function<bool(const std::string&)> fn;
  void processReset() {}
};

std::function<bool(const std::string&)>& opener() { return processObject<Opener>().fn; }

bool lowerStartsWith(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// The address as it may appear in a log line: printable, short.
std::string printable(std::string_view url) {
  std::string out;
  for (char ch : url.substr(0, 200)) {
    auto c = static_cast<unsigned char>(ch);
    // Escaping keeps control bytes from breaking up the log line: a newline becomes \x0a, from
    // 0x0a >> 4 = 0 and 0x0a & 15 = 10, the digit a.
    if (c < 0x20 || c >= 0x7f) {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += ch;
    }
  }
  if (url.size() > 200) out += "...";
  return out;
}

bool hostChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-'; }

}  // namespace

Status Browser::check(std::string_view url) {
  if (url.empty()) return Error{"the address is empty"};
  if (url.size() > kMaxLength) return Error{"the address is longer than " + std::to_string(kMaxLength) + " characters"};
  for (char ch : url) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x21 || c >= 0x7f) return Error{"the address holds a space, control or non-ASCII character"};
    if (ch == '"' || ch == '\'' || ch == '`' || ch == '\\' || ch == '<' || ch == '>' || ch == '{' || ch == '}' ||
        ch == '|' || ch == '^')
      return Error{std::string("the address holds the character ") + ch};
  }
  size_t rest = 0;
  if (lowerStartsWith(url, "https://"))
    rest = 8;
  else if (lowerStartsWith(url, "http://"))
    rest = 7;
  else
    return Error{"only http and https addresses are opened"};
  std::string_view tail = url.substr(rest);
  size_t end = tail.find_first_of("/?#");
  std::string_view authority = tail.substr(0, end);
  // Only the authority is searched, so an @ in the path or query is still accepted.
  if (authority.find('@') != std::string_view::npos) return Error{"the address names a user before its host"};
  std::string_view host = authority;
  if (size_t colon = authority.find(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    std::string_view port = authority.substr(colon + 1);
    if (port.empty() || port.size() > 5) return Error{"the port is not a number"};
    for (char c : port)
      if (!std::isdigit(static_cast<unsigned char>(c))) return Error{"the port is not a number"};
  }
  if (host.empty()) return Error{"the address has no host"};
  for (char c : host)
    if (!hostChar(c)) return Error{"the host may hold only letters, digits, dots and hyphens"};
  // One trailing dot passes, as in "example.com.", while a leading dot or an empty label between
  // two dots does not.
  if (host.front() == '.' || host.front() == '-' || host.back() == '-' || host.find("..") != std::string_view::npos)
    return Error{"the host is malformed"};
  return {};
}

// The result says whether the address passed check, not whether anything opened: a headless run, a
// missing opener and a failing opener all return true. Read opened and reason in the record for
// the real outcome.
bool Browser::openURL(const std::string& url) {
  auto& s = state();
  BrowserCall call;
  call.url = url;
  if (Status st = check(url); !st) {
    call.reason = st.error();
    logError("Browser: refused to open \"" + printable(url) + "\": " + st.error());
    s.calls.push_back(std::move(call));
    return false;
  }
  call.accepted = true;
  if (Application::isHeadless()) {
    call.reason = "headless";
  } else if (!opener()) {
    call.reason = "no opener";
    logError("Browser: no way to open \"" + printable(url) + "\" on this platform");
  } else if (opener()(url)) {
    call.opened = true;
  } else {
    call.reason = "the system could not open it";
    logError("Browser: the system could not open \"" + printable(url) + "\"");
  }
  s.calls.push_back(std::move(call));
  return true;
}

void Browser::setOpener(std::function<bool(const std::string&)> fn) { opener() = std::move(fn); }

const std::vector<BrowserCall>& Browser::calls() { return state().calls; }

}  // namespace eng
