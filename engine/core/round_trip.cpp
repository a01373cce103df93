/*
 * Checks that a component type's reflected fields survive being written to JSON and read back. One
 * instance is given altered values and written, a second one reads that JSON and is written in
 * turn, and the two results are compared. sameJson walks both values together and stops at the
 * first difference, whose path becomes part of the error. The type has to be a component with a
 * create function; the run over the registry skips other types rather than reporting them.
 */
#include "engine/core/round_trip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflect_json.h"
#include "engine/core/reflection_path.h"
#include "engine/core/world.h"

namespace eng {
namespace {

// Moves plain values away from their defaults so the check sees more than zeros.
Json nudged(const TypeInfo& t, Json j) {
  // Fields of other kinds, and those whose JSON value has an unexpected type, keep the value they
  // had.
  for (auto& f : t.fields) {
    if (!j.contains(f.name)) continue;
    Json& v = j[f.name];
    if (f.kind == "bool" && v.is_boolean())
      v = !v.get<bool>();
    else if (f.kind == "int" && v.is_number_integer())
      v = v.get<long long>() + 3;
    else if (f.kind == "float" && v.is_number())
      v = v.get<double>() + 1.25;
    else if (f.kind == "string" && v.is_string())
      v = v.get<std::string>() + "x";
    else if (f.kind == "rotation")
      v = Json::array({10, 20, 30});
    else if ((f.kind == "vec2" || f.kind == "vec3" || f.kind == "vec4" || f.kind == "rect" || f.kind == "color") &&
             v.is_array())
      for (auto& e : v)
        if (e.is_number()) e = e.get<double>() + 0.5;
  }
  return j;
}

}  // namespace

bool sameJson(const Json& a, const Json& b, std::string& where, const std::string& at) {
  if (a.is_number() && b.is_number()) {
    double x = a.get<double>(), y = b.get<double>();
    // The tolerance grows with the size of the first number: for 5 against 5.004 it is 0.005, so
    // they match, while 0.5 against 0.504 is held to 0.001 and fails.
    double d = std::abs(x - y);
    if (d < 1e-3 * std::max(1.0, std::abs(x)) || std::abs(d - 360) < 1e-3) return true;
    where = at;
    return false;
  }
  bool same = a.type() == b.type();
  if (same && a.is_array()) {
    if (a.size() != b.size())
      same = false;
    else
      for (size_t i = 0; i < a.size(); ++i)
        if (!sameJson(a[i], b[i], where, at + "/" + std::to_string(i))) return false;
  } else if (same && a.is_object()) {
    // Equal sizes plus every key of `a` found in `b` mean that both hold the same keys.
    if (a.size() != b.size())
      same = false;
    else
      for (auto& [k, v] : a.items())
        if (!b.contains(k) || !sameJson(v, b[k], where, at + "/" + k)) {
          if (!b.contains(k)) where = at + "/" + k;
          return false;
        }
  } else if (same) {
    same = a == b;
  }
  if (!same) where = at;
  return same;
}

Status checkRoundTrip(const TypeInfo& t) {
  if (!t.isComponent || !t.create) return Error{t.name + ": not a component type that can be created"};
  World holder(1, true);
  LiveReadContext ctx(holder);
  WriteContext wc;
  Component* a = holder.create("a").addComponent(t);
  Component* b = holder.create("b").addComponent(t);
  if (!a || !b) return Error{t.name + ": could not be created"};
  Json first = writeFields(t, t.fromComponent(a), wc);
  Status s = readFields(t, t.fromComponent(a), nudged(t, first), ctx, "/" + t.name);
  if (!s) return Error{t.name + ": reading its own values back failed: " + s.error()};
  // Compared below is what the instance really holds, not the nudged input, so a value that was
  // adjusted on the way in does not count as a loss.
  Json written = writeFields(t, t.fromComponent(a), wc);
  s = readFields(t, t.fromComponent(b), written, ctx, "/" + t.name);
  if (!s) return Error{t.name + ": reading its written fields failed: " + s.error()};
  Json again = writeFields(t, t.fromComponent(b), wc);
  std::string where;
  if (!sameJson(written, again, where)) {
    auto at = [&](const Json& j) {
      Json::json_pointer p(where);
      return j.contains(p) ? j.at(p).dump() : std::string("nothing");
    };
    return Error{t.name + ": " + (where.empty() ? std::string("/") : where) + " was written as " + at(written) +
                 " and came back as " + at(again)};
  }
  return {};
}

std::vector<std::string> checkRoundTripAll() {
  std::vector<std::string> failures;
  for (const TypeInfo* t : Registry::all())
    if (t->isComponent && t->create)
      if (Status s = checkRoundTrip(*t); !s) failures.push_back(s.error());
  return failures;
}

}  // namespace eng
