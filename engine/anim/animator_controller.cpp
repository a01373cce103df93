/*
 * Turns the JSON text of an animator controller into an index-linked state machine, and blends the
 * rotation keys of bone tracks during playback. Loading goes from path to text to JSON tree to
 * parse, which reads the parameters before the layers, and within a layer the states before the
 * transitions, because later parts name earlier ones and are resolved to indices on the spot. The
 * reading helpers share one Reader, and the first error ends the whole load, so a caller gets a
 * complete controller or a message with the JSON pointer. The rotation blend stands apart from
 * loading: it keeps per-key-pair results in a mutable cache inside the track.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <glm/ext/scalar_constants.hpp>
#include <initializer_list>

#include "engine/core/file_io.h"
#include "engine/core/json_tree.h"

namespace eng {

namespace {
// Compares the bit patterns, not the values. With float ==, 0.0 and -0.0 would count as equal and
// a cached blend could differ in its sign bits, while a NaN would never equal itself and would
// force the span to be worked out again on each call.
bool sameBits(const Quat& a, const Quat& b) {
  using Bits = std::array<uint32_t, 4>;
  return std::bit_cast<Bits>(a) == std::bit_cast<Bits>(b);
}
}  // namespace

// Returns the cached blend data for keys i and i + 1, filling it on first use. The caller must
// ensure i + 1 < keys.size(), as nothing here checks it. The reference points into spans_, so it
// holds only until a change in the number of keys makes a later call reassign that vector.
const BoneTrack::KeySpan& BoneTrack::span(size_t i) const {
  // A changed key count drops every cached span, since the indices may no longer mean the same
  // pairs. Edits that keep the count are caught by the bit comparison below.
  if (spans_.size() != keys.size()) spans_.assign(keys.size(), KeySpan{});
  KeySpan& s = spans_[i];
  const Quat& x = keys[i].rotation;
  const Quat& y = keys[i + 1].rotation;
  if (s.ready && sameBits(s.from, x) && sameBits(s.to, y)) return s;
  // The steps of the quaternion blend that depend on the two keys alone, in its own order.
  s.from = x;
  s.to = y;
  s.towards = y;
  // For unit quaternions the dot product is the cosine of half the rotation between them. As y and
  // -y are the same rotation, a negative value means the other sign is nearer: a dot of -0.9
  // becomes 0.9 with towards = -y.
  float cosTheta = glm::dot(x, y);
  if (cosTheta < 0.f) {
    s.towards = -y;
    cosTheta = -cosTheta;
  }
  // Near a cosine of 1 the sine goes to 0 and the division in rotationBetween would blow up, so
  // such pairs take the linear path. Angle and sine stay 0 there and are not read.
  s.linear = cosTheta > 1.f - glm::epsilon<float>();
  s.angle = s.linear ? 0.f : std::acos(cosTheta);
  s.sinAngle = s.linear ? 0.f : std::sin(s.angle);
  s.ready = true;
  return s;
}

// Weights the two keys by sin((1 - a) * angle) and sin(a * angle) over sin(angle). With a dot
// product of 0 the angle is pi/2, so a = 0.5 gives each key a weight of about 0.707. The order of
// operations has to stay as it is, because the result is promised bit for bit.
Quat BoneTrack::rotationBetween(size_t i, float t) const {
  const KeySpan& s = span(i);
  const float a = clamp01(t);
  const Quat& x = s.from;
  const Quat& z = s.towards;
  // The components are mixed one by one and then normalized, since a straight mix of two unit
  // quaternions is slightly shorter than 1.
  if (s.linear)
    return glm::normalize(
        Quat(glm::mix(x.w, z.w, a), glm::mix(x.x, z.x, a), glm::mix(x.y, z.y, a), glm::mix(x.z, z.z, a)));
  return glm::normalize((std::sin((1.f - a) * s.angle) * x + std::sin(a * s.angle) * z) / s.sinAngle);
}

// The unsigned 32-bit type lets the multiplication wrap in a defined way, where a signed int would
// overflow. Text with no characters gives the start value, -2128831035 as an int, so a state
// without a tag has a tagHash other than 0.
int animatorHash(std::string_view text) {
  uint32_t h = 2166136261u;
  // Read as unsigned char, so that bytes above 127 are not sign-extended into the upper bits,
  // which would make the hash depend on whether the platform's char is signed.
  for (unsigned char c : text) {
    h ^= c;
    h *= 16777619u;
  }
  return int(h);
}

// A full name wins at once, even after short matches were seen, which is why the loop can't stop
// at the first short match. With "A.Walk" and "B.Walk", "Walk" is ambiguous and gives -1; add a
// state whose full name is "Walk" and that one is returned.
int AnimatorLayer::findState(std::string_view n) const {
  int shortMatch = -1, shortCount = 0;
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].fullName == n) return int(i);
    if (states[i].shortName == n) {
      shortMatch = int(i);
      ++shortCount;
    }
  }
  return shortCount == 1 ? shortMatch : -1;
}

// Linear search that returns the first match; readParameters refuses repeated names, so in a
// parsed controller there is no second one. It also works on a half-filled list, which the parser
// relies on.
int AnimatorController::findParameter(std::string_view n) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == n) return int(i);
  return -1;
}

namespace {

// Reading helpers: each returns an error naming the file and the JSON pointer.
struct Reader {
  const std::string& file;

  Error err(const std::string& ptr, const std::string& what) const {
    return Error{file + ": " + (ptr.empty() ? "/" : ptr) + ": " + what};
  }
  // Refuses anything but an object and any key outside the list, so a misspelt optional key is
  // reported and not silently ignored. The readers call it before they look up single keys, and a
  // new key in the format has to be added to the matching list.
  Status keys(const Json& obj, const std::string& ptr, std::initializer_list<const char*> allowed) const {
    if (!obj.is_object()) return err(ptr, "expected an object, found " + detail::kindOf(obj));
    for (auto it = obj.begin(); it != obj.end(); ++it) {
      bool ok = false;
      for (const char* a : allowed) ok = ok || it.key() == a;
      if (!ok) return err(ptr + "/" + it.key(), "unknown key '" + it.key() + "'");
    }
    return {};
  }
  // An absent optional key leaves out untouched, so the value it held before the call serves as
  // the default. The same holds for num, boolean and vec3. A key that is present with null is a
  // type error, not an absence.
  Status str(const Json& obj, const char* key, const std::string& ptr, std::string& out, bool required) const {
    auto it = obj.find(key);
    if (it == obj.end()) return required ? Status(err(ptr + "/" + key, "missing (a text is needed)")) : Status();
    if (!it->is_string()) return err(ptr + "/" + key, "expected a text, found " + detail::kindOf(*it));
    out = it->get<std::string>();
    return {};
  }
  Status num(const Json& obj, const char* key, const std::string& ptr, float& out) const {
    auto it = obj.find(key);
    if (it == obj.end()) return {};
    if (!it->is_number()) return err(ptr + "/" + key, "expected a number, found " + detail::kindOf(*it));
    // The message of readValue is made with an empty location and loses its first three
    // characters, so that err can put the full pointer in front.
    if (Status s = detail::readValue(*it, out, ""); !s) return err(ptr + "/" + key, s.error().substr(3));
    return {};
  }
  Status boolean(const Json& obj, const char* key, const std::string& ptr, bool& out) const {
    auto it = obj.find(key);
    if (it == obj.end()) return {};
    if (!it->is_boolean()) return err(ptr + "/" + key, "expected true or false, found " + detail::kindOf(*it));
    out = it->get<bool>();
    return {};
  }
  // Sets present only after all three numbers were read and never clears it, so the caller must
  // start it at false. On an error out may already hold some of the new components.
  Status vec3(const Json& obj, const char* key, const std::string& ptr, Vec3& out, bool* present = nullptr) const {
    auto it = obj.find(key);
    if (it == obj.end()) return {};
    if (!it->is_array() || it->size() != 3 ||
        !std::all_of(it->begin(), it->end(), [](const Json& e) { return e.is_number(); }))
      return err(ptr + "/" + key, "expected a list of 3 numbers, found " + it->dump());
    for (int i = 0; i < 3; ++i)
      if (Status s = detail::readValue((*it)[size_t(i)], out[i], ""); !s)
        return err(ptr + "/" + key + "/" + std::to_string(i), s.error().substr(3));
    if (present) *present = true;
    return {};
  }
  // A null return has two meanings: the key is absent, with s unchanged, or it is no list, with s
  // holding the error. Callers must therefore test s as well. An empty list comes back as a valid
  // pointer.
  const Json* list(const Json& obj, const char* key, const std::string& ptr, Status& s) const {
    auto it = obj.find(key);
    if (it == obj.end()) return nullptr;
    if (!it->is_array()) {
      s = err(ptr + "/" + key, "expected a list, found " + detail::kindOf(*it));
      return nullptr;
    }
    return &*it;
  }
};

// Passes a failed Status on as an Error, which also converts to the Result that parse returns. The
// do-while makes it a single statement, so it can follow an if without braces.
#define ANIM_TRY(expr)                 \
  do {                                 \
    Status s_ = (expr);                \
    if (!s_) return Error{s_.error()}; \
  } while (0)

Status floatParam(const Reader& r, const AnimatorController& c, const Json& obj, const char* key,
                  const std::string& ptr, int& out) {
  std::string n;
  Status s = r.str(obj, key, ptr, n, false);
  // A missing or empty name is no error and leaves out as it was, which for the fields read here
  // is -1, no scaling. A name that is given must exist and belong to a float.
  if (!s || n.empty()) return s;
  out = c.findParameter(n);
  if (out < 0) return r.err(ptr + "/" + key, "no parameter named '" + n + "'");
  if (c.parameters[size_t(out)].type != AnimatorParameterType::Float)
    return r.err(ptr + "/" + key, "parameter '" + n + "' is not a float");
  return {};
}

Status readMotionTerm(const Reader& r, const AnimatorController& c, const Json& obj, const std::string& ptr,
                      MotionTerm& t) {
  if (Status s = r.vec3(obj, "velocity", ptr, t.velocity); !s) return s;
  if (Status s = r.num(obj, "angularVelocity", ptr, t.angularVelocity); !s) return s;
  return floatParam(r, c, obj, "scaleBy", ptr, t.scaleBy);
}

// Appends one track per list entry. A key without a rotation gets the one made from zero angles,
// while a missing position is remembered through hasPosition, so it can be told apart from a real
// position of 0, 0, 0.
Status readBones(const Reader& r, const Json& arr, const std::string& ptr, std::vector<BoneTrack>& out) {
  for (size_t i = 0; i < arr.size(); ++i) {
    std::string p = ptr + "/" + std::to_string(i);
    const Json& b = arr[i];
    if (Status s = r.keys(b, p, {"path", "keys"}); !s) return s;
    BoneTrack track;
    if (Status s = r.str(b, "path", p, track.path, true); !s) return s;
    Status ls;
    const Json* keys = r.list(b, "keys", p, ls);
    if (!ls) return ls;
    if (!keys || keys->empty()) return r.err(p + "/keys", "a bone needs at least one keyframe");
    for (size_t k = 0; k < keys->size(); ++k) {
      std::string kp = p + "/keys/" + std::to_string(k);
      const Json& kj = (*keys)[k];
      if (Status s = r.keys(kj, kp, {"time", "position", "rotation"}); !s) return s;
      BoneKey key;
      if (Status s = r.num(kj, "time", kp, key.time); !s) return s;
      if (Status s = r.vec3(kj, "position", kp, key.position, &key.hasPosition); !s) return s;
      Vec3 e{0};
      if (Status s = r.vec3(kj, "rotation", kp, e); !s) return s;
      key.rotation = euler(e);
      // The keys are checked and not sorted, since blending pairs each key with the next one in
      // the list. Equal times pass: 0, 0.5, 0.5 is accepted, but 0.5 followed by 0.4 is an error.
      if (!track.keys.empty() && key.time < track.keys.back().time)
        return r.err(kp + "/time", "keyframe times must not decrease");
      track.keys.push_back(key);
    }
    out.push_back(std::move(track));
  }
  return {};
}

Status readEvents(const Reader& r, const Json& arr, const std::string& ptr, std::vector<StateEvent>& out) {
  for (size_t i = 0; i < arr.size(); ++i) {
    std::string p = ptr + "/" + std::to_string(i);
    const Json& e = arr[i];
    if (Status s = r.keys(e, p, {"time", "function", "int", "float", "string", "bool"}); !s) return s;
    StateEvent ev;
    if (Status s = r.num(e, "time", p, ev.time); !s) return s;
    if (ev.time < 0 || ev.time > 1) return r.err(p + "/time", "expected a normalized time in [0, 1]");
    if (Status s = r.str(e, "function", p, ev.function, true); !s) return s;
    int args = 0;
    // All four kinds are tried, so that a second argument is counted and refused below. The value
    // must fit its key: "int": 1.5 is an error, while "float": 1 is accepted. Without any of these
    // keys ev.arg keeps its default.
    for (const char* k : {"int", "float", "string", "bool"}) {
      auto it = e.find(k);
      if (it == e.end()) continue;
      ++args;
      std::string kp = p + "/" + k;
      std::string kind(k);
      if (kind == "int" && it->is_number_integer())
        ev.arg = it->get<int>();
      else if (kind == "float" && it->is_number())
        ev.arg = it->get<float>();
      else if (kind == "string" && it->is_string())
        ev.arg = it->get<std::string>();
      else if (kind == "bool" && it->is_boolean())
        ev.arg = it->get<bool>();
      else
        return r.err(kp, "expected a value of kind " + kind + ", found " + it->dump());
    }
    if (args > 1) return r.err(p, "an event takes at most one argument");
    out.push_back(std::move(ev));
  }
  // The stable sort keeps events with the same time in file order, which a plain sort would not
  // guarantee.
  std::stable_sort(out.begin(), out.end(), [](const StateEvent& a, const StateEvent& b) { return a.time < b.time; });
  return {};
}

Status readState(const Reader& r, const AnimatorController& c, const Json& sj, const std::string& p,
                 AnimatorState& st) {
  if (Status s = r.keys(sj, p,
                        {"name", "group", "tag", "length", "speed", "speedParameter", "loop", "velocity",
                         "angularVelocity", "scaleBy", "motion", "bones", "events"});
      !s)
    return s;
  if (Status s = r.str(sj, "name", p, st.fullName, true); !s) return s;
  if (st.fullName.empty()) return r.err(p + "/name", "a state needs a name");
  std::string group;
  if (Status s = r.str(sj, "group", p, group, false); !s) return s;
  if (!group.empty()) {
    // rfind with start position 0 can match only at the beginning, so this is a prefix test. For
    // group "Locomotion" and name "Locomotion.Walk", the next line cuts 10 + 1 characters and
    // leaves "Walk".
    if (st.fullName.rfind(group + ".", 0) != 0) return r.err(p + "/group", "the name must start with '" + group + ".'");
    st.shortName = st.fullName.substr(group.size() + 1);
  } else {
    // A group name holds no point, so the first point ends it ("SwordCombo_L.slash2.5").
    size_t dot = st.fullName.find('.');
    st.shortName = dot == std::string::npos ? st.fullName : st.fullName.substr(dot + 1);
  }
  if (Status s = r.str(sj, "tag", p, st.tag, false); !s) return s;
  if (Status s = r.num(sj, "length", p, st.length); !s) return s;
  // Written as a negated comparison so that a NaN would be refused too, which length <= 0 would
  // let through.
  if (!(st.length > 0)) return r.err(p + "/length", "the length must be above 0 seconds");
  if (Status s = r.num(sj, "speed", p, st.speed); !s) return s;
  if (Status s = floatParam(r, c, sj, "speedParameter", p, st.speedParameter); !s) return s;
  if (Status s = r.boolean(sj, "loop", p, st.loop); !s) return s;
  // The keys on the state itself are a short form for one motion term, placed before those of the
  // "motion" list. The test keeps states without any of them from getting a useless zero term.
  // With both forms present, as a forward term scaled by AxisY and a sideways one scaled by AxisX,
  // the state holds two terms.
  if (sj.contains("velocity") || sj.contains("angularVelocity") || sj.contains("scaleBy")) {
    MotionTerm t;
    if (Status s = readMotionTerm(r, c, sj, p, t); !s) return s;
    st.motion.push_back(t);
  }
  Status ls;
  if (const Json* m = r.list(sj, "motion", p, ls)) {
    for (size_t i = 0; i < m->size(); ++i) {
      std::string mp = p + "/motion/" + std::to_string(i);
      if (Status s = r.keys((*m)[i], mp, {"velocity", "angularVelocity", "scaleBy"}); !s) return s;
      MotionTerm t;
      if (Status s = readMotionTerm(r, c, (*m)[i], mp, t); !s) return s;
      st.motion.push_back(t);
    }
  }
  // Checked after the block because a wrong type skips the block just as an absent list does. The
  // same Status is reused for the next lists, so each check has to come before the next call.
  if (!ls) return ls;
  if (const Json* b = r.list(sj, "bones", p, ls)) {
    if (Status s = readBones(r, *b, p + "/bones", st.bones); !s) return s;
  }
  if (!ls) return ls;
  if (const Json* e = r.list(sj, "events", p, ls)) {
    if (Status s = readEvents(r, *e, p + "/events", st.events); !s) return s;
  }
  if (!ls) return ls;
  // The hashes are derived from the final strings. Code that changes a name or tag later must
  // compute them again.
  st.fullNameHash = animatorHash(st.fullName);
  st.shortNameHash = animatorHash(st.shortName);
  st.tagHash = animatorHash(st.tag);
  return {};
}

Status readCondition(const Reader& r, const AnimatorController& c, const Json& cj, const std::string& p,
                     AnimatorCondition& cond) {
  if (Status s = r.keys(cj, p, {"parameter", "mode", "value"}); !s) return s;
  std::string pname, mode;
  if (Status s = r.str(cj, "parameter", p, pname, true); !s) return s;
  cond.parameter = c.findParameter(pname);
  if (cond.parameter < 0) return r.err(p + "/parameter", "no parameter named '" + pname + "'");
  AnimatorParameterType type = c.parameters[size_t(cond.parameter)].type;
  // The mode may be left out only for a trigger, which has a single sensible test; the next lines
  // then fill in "trigger".
  if (Status s = r.str(cj, "mode", p, mode, type != AnimatorParameterType::Trigger); !s) return s;
  if (mode.empty()) mode = "trigger";
  struct Mode {
    const char* name;
    ConditionMode mode;
    // True for comparisons against a number. It decides both which parameter types accept the mode
    // and whether "value" must be present or must be absent.
    bool numeric;
  };
  static const Mode kModes[] = {{"true", ConditionMode::IfTrue, false},     {"false", ConditionMode::IfFalse, false},
                                {"trigger", ConditionMode::Trigger, false}, {"greater", ConditionMode::Greater, true},
                                {"less", ConditionMode::Less, true},        {"equals", ConditionMode::Equals, true},
                                {"notEqual", ConditionMode::NotEqual, true}};
  const Mode* found = nullptr;
  for (const Mode& m : kModes)
    if (mode == m.name) found = &m;
  if (!found)
    return r.err(p + "/mode", "unknown mode '" + mode + "' (true, false, trigger, greater, less, equals, notEqual)");
  bool ok = false;
  // Matches the mode to the parameter's type, so a bool with "greater" or an int with "true" fails
  // at load time. Triggers also accept "true" as another spelling.
  switch (type) {
    case AnimatorParameterType::Bool:
      ok = found->mode == ConditionMode::IfTrue || found->mode == ConditionMode::IfFalse;
      break;
    case AnimatorParameterType::Trigger:
      ok = found->mode == ConditionMode::Trigger || found->mode == ConditionMode::IfTrue;
      break;
    case AnimatorParameterType::Int:
    case AnimatorParameterType::Float:
      ok = found->numeric;
      break;
  }
  if (!ok) return r.err(p + "/mode", "mode '" + mode + "' does not apply to parameter '" + pname + "'");
  // "true" on a trigger is stored as Trigger, so both spellings give the same condition. On a bool
  // it stays IfTrue.
  cond.mode = found->mode == ConditionMode::IfTrue && type == AnimatorParameterType::Trigger ? ConditionMode::Trigger
                                                                                             : found->mode;
  if (found->numeric) {
    if (!cj.contains("value")) return r.err(p + "/value", "missing (a number is needed)");
    if (Status s = r.num(cj, "value", p, cond.value); !s) return s;
  } else if (cj.contains("value")) {
    return r.err(p + "/value", "mode '" + mode + "' takes no value");
  }
  return {};
}

// Reads all states first, then the default state and the transitions, since both refer to states
// by name. The controller's parameters must be complete by now, because speeds, motion terms and
// conditions look them up.
Status readLayer(const Reader& r, const AnimatorController& c, const Json& lj, const std::string& p,
                 AnimatorLayer& layer) {
  if (Status s = r.keys(lj, p, {"name", "weight", "ikPass", "defaultState", "states", "transitions"}); !s) return s;
  if (Status s = r.str(lj, "name", p, layer.name, false); !s) return s;
  if (Status s = r.num(lj, "weight", p, layer.defaultWeight); !s) return s;
  if (layer.defaultWeight < 0 || layer.defaultWeight > 1) return r.err(p + "/weight", "expected a weight in [0, 1]");
  if (Status s = r.boolean(lj, "ikPass", p, layer.ikPass); !s) return s;
  Status ls;
  const Json* states = r.list(lj, "states", p, ls);
  if (!ls) return ls;
  if (!states || states->empty()) return r.err(p + "/states", "a layer needs at least one state");
  for (size_t i = 0; i < states->size(); ++i) {
    std::string sp = p + "/states/" + std::to_string(i);
    AnimatorState st;
    if (Status s = readState(r, c, (*states)[i], sp, st); !s) return s;
    // Only full names must differ. Two groups may share a short name, but then that short name
    // can't be used in "from", "to" or "defaultState".
    for (auto& other : layer.states)
      if (other.fullName == st.fullName) return r.err(sp + "/name", "a second state named '" + st.fullName + "'");
    layer.states.push_back(std::move(st));
  }
  // Accepts full names and unique short names through findState. A result of -1 covers both an
  // unknown and an ambiguous name, hence the wording of the message.
  auto stateRef = [&](const std::string& name, const std::string& ptr, int& out) -> Status {
    out = layer.findState(name);
    if (out < 0) return r.err(ptr, "no single state named '" + name + "' in this layer");
    return {};
  };
  std::string def;
  if (Status s = r.str(lj, "defaultState", p, def, false); !s) return s;
  // Without a name the index stays 0, so the first state in the file is the default.
  if (!def.empty())
    if (Status s = stateRef(def, p + "/defaultState", layer.defaultState); !s) return s;
  const Json* trs = r.list(lj, "transitions", p, ls);
  if (!ls) return ls;
  for (size_t i = 0; trs && i < trs->size(); ++i) {
    std::string tp = p + "/transitions/" + std::to_string(i);
    const Json& tj = (*trs)[i];
    if (Status s =
            r.keys(tj, tp, {"from", "to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"});
        !s)
      return s;
    AnimatorTransition t;
    std::string from, to;
    if (Status s = r.str(tj, "from", tp, from, true); !s) return s;
    // For "*" the index keeps its initial -1, which marks an any-state transition and steers the
    // bookkeeping at the end of the loop.
    if (from != "*")
      if (Status s = stateRef(from, tp + "/from", t.from); !s) return s;
    if (Status s = r.str(tj, "to", tp, to, true); !s) return s;
    if (Status s = stateRef(to, tp + "/to", t.to); !s) return s;
    // A null counts as no exit time. The separate flag is needed because exitTime defaults to 1,
    // which is also a valid setting. Values above 1 are accepted; only negative ones are refused.
    if (auto it = tj.find("exitTime"); it != tj.end() && !it->is_null()) {
      if (!it->is_number() || !detail::readValue(*it, t.exitTime, "") || t.exitTime < 0)
        return r.err(tp + "/exitTime", "expected a normalized time of 0 or more, found " + it->dump());
      t.hasExitTime = true;
    }
    if (Status s = r.num(tj, "duration", tp, t.duration); !s) return s;
    if (t.duration < 0) return r.err(tp + "/duration", "the duration must not be negative");
    if (Status s = r.num(tj, "offset", tp, t.offset); !s) return s;
    if (Status s = r.boolean(tj, "canTransitionToSelf", tp, t.canTransitionToSelf); !s) return s;
    const Json* conds = r.list(tj, "conditions", tp, ls);
    if (!ls) return ls;
    for (size_t k = 0; conds && k < conds->size(); ++k) {
      AnimatorCondition cond;
      if (Status s = readCondition(r, c, (*conds)[k], tp + "/conditions/" + std::to_string(k), cond); !s) return s;
      t.conditions.push_back(cond);
    }
    // Without conditions or an exit time a transition would fire on every evaluation.
    if (t.conditions.empty() && !t.hasExitTime) return r.err(tp, "a transition needs a condition or an exit time");
    // Taken before the push, so it equals the position the transition will have. It goes into
    // exactly one list, the source state's or the any-state one, and both keep file order. Indices
    // stay valid while the vector grows, which pointers would not.
    int index = int(layer.transitions.size());
    if (t.from < 0)
      layer.anyStateTransitions.push_back(index);
    else
      layer.states[size_t(t.from)].transitions.push_back(index);
    layer.transitions.push_back(std::move(t));
  }
  return {};
}

Status readParameters(const Reader& r, const Json& arr, AnimatorController& c) {
  for (size_t i = 0; i < arr.size(); ++i) {
    std::string p = "/parameters/" + std::to_string(i);
    const Json& pj = arr[i];
    if (Status s = r.keys(pj, p, {"name", "type", "default"}); !s) return s;
    AnimatorParameter par;
    std::string type;
    if (Status s = r.str(pj, "name", p, par.name, true); !s) return s;
    if (par.name.empty()) return r.err(p + "/name", "a parameter needs a name");
    // Searches the parameters added so far, so the second of two equal names is the one reported.
    // Each parameter's index is its place in the file's list.
    if (c.findParameter(par.name) >= 0) return r.err(p + "/name", "a second parameter named '" + par.name + "'");
    if (Status s = r.str(pj, "type", p, type, true); !s) return s;
    auto def = pj.find("default");
    // A default of null counts as given and fails the type tests below. With no default at all,
    // the zero or false from AnimatorParameter stays.
    bool hasDef = def != pj.end();
    if (type == "float") {
      par.type = AnimatorParameterType::Float;
      if (hasDef && !def->is_number()) return r.err(p + "/default", "expected a number, found " + def->dump());
      if (hasDef)
        if (Status s = detail::readValue(*def, par.defaultFloat, ""); !s) return r.err(p + "/default", s.error().substr(3));
    } else if (type == "int") {
      // A fraction such as 2.5 is refused here rather than cut to 2.
      par.type = AnimatorParameterType::Int;
      if (hasDef && !def->is_number_integer())
        return r.err(p + "/default", "expected a whole number, found " + def->dump());
      if (hasDef) par.defaultInt = def->get<int>();
    } else if (type == "bool" || type == "trigger") {
      par.type = type == "bool" ? AnimatorParameterType::Bool : AnimatorParameterType::Trigger;
      if (hasDef && !def->is_boolean()) return r.err(p + "/default", "expected true or false, found " + def->dump());
      if (hasDef) par.defaultBool = def->get<bool>();
    } else {
      return r.err(p + "/type", "unknown type '" + type + "' (float, int, bool, trigger)");
    }
    c.parameters.push_back(std::move(par));
  }
  return {};
}

}  // namespace

// Builds the controller in a local shared pointer and returns it only when everything was read, so
// a failure leaves no partly filled object behind.
Result<std::shared_ptr<AnimatorController>> AnimatorController::parse(const Json& json, const std::string& fileName) {
  Reader r{fileName};
  auto c = std::make_shared<AnimatorController>();
  c->name = fileName;
  ANIM_TRY(r.keys(json, "", {"parameters", "layers", "ikChains", "bodyBone", "lookAt"}));
  if (auto it = json.find("bodyBone"); it != json.end()) {
    if (!it->is_string()) return r.err("/bodyBone", "expected the path of the body's bone");
    c->bodyBone = it->get<std::string>();
  }
  if (auto it = json.find("lookAt"); it != json.end()) {
    ANIM_TRY(r.keys(*it, "/lookAt", {"body", "head"}));
    // Either part may be missing, and its path then stays empty, which switches that part of the
    // look-at off.
    for (const char* part : {"body", "head"})
      if (auto b = it->find(part); b != it->end()) {
        if (!b->is_string()) return r.err(std::string("/lookAt/") + part, "expected a bone path");
        (std::string_view(part) == "body" ? c->lookAtBody : c->lookAtHead) = b->get<std::string>();
      }
  }
  if (auto it = json.find("ikChains"); it != json.end()) {
    // The order fixes the indices in ikChains, so "LeftHand" is chain 2. Reordering the names here
    // would attach limbs to the wrong goals.
    static const char* kGoals[] = {"LeftFoot", "RightFoot", "LeftHand", "RightHand"};
    ANIM_TRY(r.keys(*it, "/ikChains", {kGoals[0], kGoals[1], kGoals[2], kGoals[3]}));
    for (int g = 0; g < 4; ++g) {
      auto chain = it->find(kGoals[g]);
      if (chain == it->end()) continue;
      const std::string p = std::string("/ikChains/") + kGoals[g];
      // All three paths must be non-empty because IKChain::valid looks at the upper one alone.
      // Goals that are left out keep an empty chain and count as not valid.
      if (!chain->is_array() || chain->size() != 3 || !std::all_of(chain->begin(), chain->end(), [](const Json& e) {
            return e.is_string() && !e.get<std::string>().empty();
          }))
        return r.err(p, "expected three bone paths (upper, middle, end)");
      c->ikChains[size_t(g)] = {(*chain)[0].get<std::string>(), (*chain)[1].get<std::string>(),
                                (*chain)[2].get<std::string>()};
    }
  }
  Status ls;
  // Runs before the layers whatever the order in the file, as the layers resolve parameter names
  // to indices. The ANIM_TRY on ls after it catches a "parameters" value that is no list.
  if (const Json* params = r.list(json, "parameters", "", ls)) ANIM_TRY(readParameters(r, *params, *c));
  ANIM_TRY(ls);
  const Json* layers = r.list(json, "layers", "", ls);
  ANIM_TRY(ls);
  if (!layers || layers->empty()) return r.err("/layers", "a controller needs at least one layer");
  for (size_t i = 0; i < layers->size(); ++i) {
    AnimatorLayer layer;
    ANIM_TRY(readLayer(r, *c, (*layers)[i], "/layers/" + std::to_string(i), layer));
    // Generated names use the index from 0: an unnamed first layer becomes "Base Layer" and an
    // unnamed second one "Layer 1".
    if (layer.name.empty()) layer.name = i == 0 ? "Base Layer" : "Layer " + std::to_string(i);
    c->layers.push_back(std::move(layer));
  }
  return c;
}

// The resolved path is used for reading alone. The read and parse steps get the path as the caller
// gave it, which also becomes the controller's name.
Result<std::shared_ptr<AnimatorController>> AnimatorController::load(const std::string& path) {
  auto full = AssetLoaders::resolve(path);
  if (!full) return Error{full.error()};
  Result<std::string> text = readTextFile(full.value());
  if (!text) return Error{path + ": cannot open the controller file"};
  auto j = parseJson(std::move(text.value()), path);
  if (!j) return Error{j.error()};
  return parse(j.value(), path);
}

void AnimatorController::registerLoader() {
  // The loader is stored under the type's typeid and hands out a shared pointer to void. The cast
  // keeps the shared ownership, but the receiver must cast back to AnimatorController and to no
  // other type.
  AssetLoaders::set(typeid(AnimatorController), [](const std::string& path) -> Result<std::shared_ptr<void>> {
    auto r = load(path);
    if (!r) return Error{r.error()};
    return std::static_pointer_cast<void>(r.value());
  });
}

namespace {
// Initialising this constant runs the registration; the comma expression merely supplies a value
// to store. It happens during static initialisation, whose order between source files is not
// fixed, so registerLoader must not depend on globals of other files being ready.
const bool kLoaderRegistered = (AnimatorController::registerLoader(), true);
}

}  // namespace eng
