/*
 * Stores input and scripted actions as text, one JSON object per line, and plays them back or
 * records them frame by frame. Parsing turns lines into events, ReplayPlayer hands them out
 * through a forward-only cursor, and ReplayRecorder builds new ones from what an Input applies.
 * They share one rule: frame numbers are at least 1 and don't decrease. Parsing rejects a breach,
 * add asserts the order, and the recorder raises its numbers to keep it.
 */
#include "engine/input/replay.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/assert.h"
#include "engine/core/json_tree.h"
#include "engine/core/lines.h"

namespace eng {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;
using T = InputEvent::Type;

// A line's kind is the one of these fields it contains. parseLine handles "set" in its final else,
// so a kind added here needs its own branch before that or it would be read as a "set".
constexpr std::string_view kKinds[] = {"key", "button", "axis", "pointer", "scroll", "accel", "click", "call", "set"};

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// A float written as its shortest exact text, so 0.1f is saved as 0.1 and reads back the same.
double tidy(float f) {
  // Widening 0.1f directly would give a double that prints as 0.10000000149011612. Going through
  // the text "0.1" gives the double nearest to 0.1 instead, which narrows back to the same float.
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  double d = 0;
  std::from_chars(buf, r.ptr, d);
  return d;
}

// The test is made on the float: 1e39 is finite as a double but becomes infinity as a float, so it
// is refused.
bool finiteNumber(const Json& j) { return j.is_number() && std::isfinite(float(j.get<double>())); }

// Every field of `j` must be "frame", "note" or one of `allowed`.
std::string unexpectedField(const Json& j, std::initializer_list<std::string_view> allowed) {
  for (auto& [k, v] : j.items()) {
    if (k == "frame" || k == "note") continue;
    bool ok = false;
    for (auto a : allowed) ok = ok || k == a;
    if (!ok) return "unexpected field " + inQuotes(k);
  }
  return {};
}

bool readVector(const Json& j, size_t n, float* out) {
  if (!j.is_array() || j.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!finiteNumber(j[i])) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

// One line into `e`; returns what was wrong, or an empty text.
std::string parseLine(std::string_view text, ReplayEvent& e) {
  // One line of text: the place in the error is "line 1, column C", of which the column counts.
  auto parsed = parseJson(std::string(text), "");
  if (!parsed) {
    constexpr std::string_view kPlace = ": line 1, ";
    std::string why = parsed.error();
    if (why.starts_with(kPlace)) why.erase(0, kPlace.size());
    return "bad JSON at " + why;
  }
  const Json& j = parsed.value();
  if (!j.is_object()) return "expected a JSON object";
  auto frame = j.find("frame");
  if (frame == j.end()) return "missing \"frame\"";
  if (!frame->is_number_integer() || frame->get<int64_t>() < 1 || frame->get<int64_t>() > INT32_MAX)
    return "\"frame\" must be a whole number of at least 1";
  e.frame = int(frame->get<int64_t>());
  if (auto note = j.find("note"); note != j.end() && !note->is_string()) return "\"note\" must be text";

  std::string_view kind;
  // Goes on after the first match to catch a line with two kinds, such as both "key" and "scroll";
  // an event holds only one.
  for (auto k : kKinds) {
    if (!j.contains(std::string(k))) continue;
    if (!kind.empty()) return "more than one event on a line (" + inQuotes(kind) + " and " + inQuotes(k) + ")";
    kind = k;
  }
  if (kind.empty())
    return "no event: expected one of \"key\", \"button\", \"axis\", \"pointer\", \"scroll\", \"accel\", "
           "\"click\", \"call\", \"set\"";
  const Json& v = j[std::string(kind)];
  auto downFlag = [&](bool& down) -> std::string {
    auto d = j.find("down");
    if (d == j.end() || !d->is_boolean()) return inQuotes(kind) + " needs \"down\": true or false";
    down = d->get<bool>();
    return {};
  };
  std::string err;
  e.kind = ReplayEvent::Kind::Input;
  if (kind == "key") {
    // Unexpected fields are checked before missing ones, here and in the other branches, so
    // {"key": "W", "dwn": true} with a frame is blamed on "dwn" and not on an absent "down".
    if ((err = unexpectedField(j, {"key", "down"})).size()) return err;
    if (!v.is_string()) return "\"key\" must be a key name";
    auto key = keyFromName(v.get<std::string>());
    if (!key || *key == Key::None) return "unknown key name " + inQuotes(v.get<std::string>());
    bool down = false;
    if ((err = downFlag(down)).size()) return err;
    e.input.type = down ? T::KeyDown : T::KeyUp;
    e.input.key = *key;
  } else if (kind == "button") {
    if ((err = unexpectedField(j, {"button", "down"})).size()) return err;
    if (!v.is_string() || v.get<std::string>().empty()) return "\"button\" must be a button name";
    bool down = false;
    if ((err = downFlag(down)).size()) return err;
    e.input.type = down ? T::ButtonDown : T::ButtonUp;
    e.input.name = v.get<std::string>();
  } else if (kind == "axis") {
    if ((err = unexpectedField(j, {"axis", "value"})).size()) return err;
    if (!v.is_string() || v.get<std::string>().empty()) return "\"axis\" must be an axis name";
    auto value = j.find("value");
    if (value == j.end() || !finiteNumber(*value)) return "\"axis\" needs a number \"value\"";
    e.input.type = T::Axis;
    e.input.name = v.get<std::string>();
    e.input.value = value->get<float>();
  } else if (kind == "pointer") {
    if ((err = unexpectedField(j, {"pointer", "x", "y", "finger", "touch"})).size()) return err;
    std::string phase = v.is_string() ? v.get<std::string>() : "";
    if (phase == "down")
      e.input.type = T::PointerDown;
    else if (phase == "move")
      e.input.type = T::PointerMove;
    else if (phase == "up")
      e.input.type = T::PointerUp;
    else
      return "\"pointer\" must be \"down\", \"move\" or \"up\"";
    auto x = j.find("x"), y = j.find("y");
    if (x == j.end() || y == j.end() || !finiteNumber(*x) || !finiteNumber(*y))
      return "\"pointer\" needs numbers \"x\" and \"y\" (pixels)";
    e.input.vec = {x->get<float>(), y->get<float>(), 0};
    // Left out, the finger stays 0, which Input treats as the mouse; toJson can therefore leave
    // out a 0.
    if (auto f = j.find("finger"); f != j.end()) {
      if (!f->is_number_integer() || f->get<int64_t>() < 0 || f->get<int64_t>() > 31)
        return "\"finger\" must be a whole number from 0 to 31";
      e.input.pointer = int(f->get<int64_t>());
    }
    if (auto t = j.find("touch"); t != j.end()) {
      if (!t->is_boolean()) return "\"touch\" must be true or false";
      e.input.touch = t->get<bool>();
    }
  } else if (kind == "scroll") {
    if ((err = unexpectedField(j, {"scroll"})).size()) return err;
    float xy[2];
    if (!readVector(v, 2, xy)) return "\"scroll\" must be [x, y]";
    e.input.type = T::Scroll;
    e.input.vec = {xy[0], xy[1], 0};
  } else if (kind == "accel") {
    if ((err = unexpectedField(j, {"accel"})).size()) return err;
    float g[3];
    if (!readVector(v, 3, g)) return "\"accel\" must be [x, y, z] in g";
    e.input.type = T::Accel;
    e.input.vec = {g[0], g[1], g[2]};
  } else if (kind == "click") {
    if ((err = unexpectedField(j, {"click"})).size()) return err;
    if (!v.is_string() || v.get<std::string>().empty()) return "\"click\" must be the path of a UI element";
    e.kind = ReplayEvent::Kind::Click;
    e.target = v.get<std::string>();
  } else if (kind == "call") {
    if ((err = unexpectedField(j, {"call", "arg"})).size()) return err;
    if (!v.is_string() || v.get<std::string>().empty()) return "\"call\" must be a path such as \"Type.Method\"";
    e.kind = ReplayEvent::Kind::Call;
    e.target = v.get<std::string>();
    // Optional, unlike the "value" of a set. toJson omits a null one, so "arg": null is written
    // back as no arg at all.
    if (auto a = j.find("arg"); a != j.end()) e.value = *a;
  } else {
    if ((err = unexpectedField(j, {"set", "value"})).size()) return err;
    if (!v.is_string() || v.get<std::string>().empty()) return "\"set\" must be a path such as \"Type.field\"";
    auto value = j.find("value");
    if (value == j.end()) return "\"set\" needs a \"value\"";
    e.kind = ReplayEvent::Kind::Set;
    e.target = v.get<std::string>();
    e.value = *value;
  }
  return {};
}

// OrderedJson keeps fields in the order they are added, so each line starts with its frame. Stored
// values are of the plain JSON type, and dump followed by parse converts them.
OrderedJson toJson(const ReplayEvent& e) {
  OrderedJson j;
  j["frame"] = e.frame;
  const InputEvent& in = e.input;
  switch (e.kind) {
    case ReplayEvent::Kind::Click:
      j["click"] = e.target;
      return j;
    case ReplayEvent::Kind::Call:
      j["call"] = e.target;
      if (!e.value.is_null()) j["arg"] = OrderedJson::parse(e.value.dump());
      return j;
    case ReplayEvent::Kind::Set:
      j["set"] = e.target;
      j["value"] = OrderedJson::parse(e.value.dump());
      return j;
    case ReplayEvent::Kind::Input:
      break;
  }
  switch (in.type) {
    case T::KeyDown:
    case T::KeyUp:
      j["key"] = std::string(keyName(in.key));
      j["down"] = in.type == T::KeyDown;
      break;
    case T::ButtonDown:
    case T::ButtonUp:
      j["button"] = in.name;
      j["down"] = in.type == T::ButtonDown;
      break;
    case T::Axis:
      j["axis"] = in.name;
      j["value"] = tidy(in.value);
      break;
    case T::PointerDown:
    case T::PointerMove:
    case T::PointerUp:
      j["pointer"] = in.type == T::PointerDown ? "down" : in.type == T::PointerMove ? "move" : "up";
      j["x"] = tidy(in.vec.x);
      j["y"] = tidy(in.vec.y);
      if (in.pointer != 0) j["finger"] = in.pointer;
      if (in.touch) j["touch"] = true;
      break;
    case T::Scroll:
      j["scroll"] = {tidy(in.vec.x), tidy(in.vec.y)};
      break;
    case T::Accel:
      j["accel"] = {tidy(in.vec.x), tidy(in.vec.y), tidy(in.vec.z)};
      break;
  }
  return j;
}

}  // namespace

// Collects errors instead of stopping at the first, but one bad line still fails the whole file.
// Blank lines are skipped yet counted, so reported numbers match the file.
Result<Replay> Replay::parse(std::string_view text, const std::string& fileName) {
  Replay r;
  std::string errors;
  int lineNo = 0, lastFrame = 0, badLines = 0;
  constexpr int kMaxReported = 20;
  for (std::string_view line : splitLines(text)) {
    ++lineNo;
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    ReplayEvent e;
    std::string what = parseLine(line, e);
    // Equal frames are fine. lastFrame moves only on accepted lines, so for frames 5, 3, 4, 6 both
    // 3 and 4 are refused against 5, and 6 passes.
    if (what.empty() && e.frame < lastFrame)
      what = "frame " + std::to_string(e.frame) + " comes after frame " + std::to_string(lastFrame) +
             ": frames must not go backwards";
    if (!what.empty()) {
      // Enough lines to fix a hand-written file; a file that is not a replay at all would
      // otherwise bury the message.
      if (++badLines <= kMaxReported) {
        if (!errors.empty()) errors += "\n";
        errors += fileName + ":" + std::to_string(lineNo) + ": " + what;
      }
      continue;
    }
    lastFrame = e.frame;
    e.line = lineNo;
    e.file = fileName;
    r.events_.push_back(std::move(e));
  }
  // Counting goes on past the limit: 25 bad lines give 20 messages and "5 more bad lines".
  if (badLines > kMaxReported)
    errors += "\n" + fileName + ": " + std::to_string(badLines - kMaxReported) + " more bad lines";
  if (badLines > 0) return Error{errors};
  return r;
}

Result<Replay> Replay::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Error{path + ": cannot open the replay: " + std::strerror(errno)};
  std::stringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return Error{path + ": cannot read the replay"};
  return parse(ss.str(), path);
}

std::string Replay::toText() const {
  std::string out;
  // A compact dump escapes line breaks inside strings, so one event stays on one line, as parse
  // needs. Bytes in a name that aren't valid UTF-8 become replacement characters here rather than
  // throwing.
  for (auto& e : events_) out += toJson(e).dump(-1, ' ', false, OrderedJson::error_handler_t::replace) + "\n";
  return out;
}

Status Replay::write(const std::string& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return Error{path + ": cannot create the replay: " + std::strerror(errno)};
  out << toText();
  // Closing flushes the buffer, so a failure such as a full disk shows up in the test after it.
  out.close();
  if (!out) return Error{path + ": cannot write the replay"};
  return Status::success();
}

void Replay::add(ReplayEvent e) {
  ENG_ASSERT(e.frame >= lastFrame(), "Replay::add: frames must not go backwards");
  events_.push_back(std::move(e));
}

// Call before the Input samples this frame, so that queued events take effect in it. Device events
// wait in the queue until then, whereas the handler runs its events at once.
void ReplayPlayer::beforeFrame(int frame, Input& input, const Handler& handler) {
  auto& events = replay_.events();
  // The test is <= so that events of frames that were skipped are still delivered, in file order.
  while (next_ < events.size() && events[next_].frame <= frame) {
    const ReplayEvent& e = events[next_++];
    if (e.kind == ReplayEvent::Kind::Input)
      input.queue(e.input);
    else if (handler)
      handler(e);
  }
}

// The Input has one listener slot, which this takes over and the destructor empties. The callback
// holds `this`, so the recorder must stay at its address, and the Input must outlive it.
ReplayRecorder::ReplayRecorder(Input& input, std::function<int()> frameNow)
    : input_(input), frameNow_(std::move(frameNow)) {
  input_.setListener([this](const InputEvent& in) {
    // Events a replay cannot name are of no use in one.
    if ((in.type == T::KeyDown || in.type == T::KeyUp) && in.key == Key::None) return;
    if ((in.type == T::Axis || in.type == T::ButtonDown || in.type == T::ButtonUp) && in.name.empty()) return;
    ReplayEvent e;
    // Keeps the frame valid for both parse and add: a counter still at 0 gives 1, and one that
    // went back to 3 after events at 12 gives 12.
    e.frame = std::max(frameNow_(), std::max(1, replay_.lastFrame()));
    // The event is kept as it was queued: an axis value of 1.5 is recorded as 1.5, and apply
    // clamps it again on playback.
    e.input = in;
    replay_.add(std::move(e));
  });
}

ReplayRecorder::~ReplayRecorder() { input_.setListener(nullptr); }

}  // namespace eng
