// The JSON side of the value codecs and field lists of reflect.h.
#include "engine/core/reflect_json.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace eng {
namespace detail {

// The phrases carry their own article because typeError puts them straight after "got". Signed and
// unsigned integers share one phrase, so messages never show which way the JSON library stored a
// number.
std::string kindOf(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "a list";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "a whole number";
    default:
      return "something else";
  }
}

// An empty ptr means the document root and is shown as "/", so a message still opens with a place,
// as in "/: expected a list, got null".
Status typeError(const std::string& ptr, std::string_view expected, const Json& v) {
  return Error{(ptr.empty() ? std::string("/") : ptr) + ": expected " + std::string(expected) + ", got " + kindOf(v)};
}

// Reads exactly n numbers into out, which must have room for them. Elements are stored as they are
// read, so when element 2 fails, elements 0 and 1 of out have already changed; a caller that needs
// all or nothing reads into a local array first, as the Quat overload does.
Status readFloats(const Json& v, float* out, int n, const std::string& ptr, std::string_view what) {
  // A wrong length or a non-number element is reported against the whole list, with the expected
  // shape in the text. After this check, an element can fail only because its number does not fit
  // a float, and that error carries the index, as in "/pos/1".
  if (!v.is_array() || int(v.size()) != n ||
      !std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_number(); }))
    return typeError(ptr, std::string(what) + " (a list of " + std::to_string(n) + " numbers)", v);
  for (int i = 0; i < n; ++i)
    if (Status s = readValue(v[size_t(i)], out[i], ptr + "/" + std::to_string(i)); !s) return s;
  return {};
}

Json floats(const float* v, int n) {
  Json a = Json::array();
  for (int i = 0; i < n; ++i) {
    // Keep files tidy: values that are whole numbers (to float precision) are written whole.
    float r = std::round(v[i]);
    // With this tolerance 2.000004 is stored as 2, while 2.001 keeps its fraction.
    if (std::abs(v[i] - r) < 1e-5f && std::abs(r) < 1e7f)
      a.push_back(double(r));
    else
      a.push_back(double(v[i]));
  }
  return a;
}

namespace {
// Shared body of the integer overloads below. It works in two passes: first decide whether the
// number fits T, then convert, so out is left untouched on every error. A 300 meant for an
// unsigned char gives "expected a whole number from 0 to 255, got 300".
Status readWhole(const Json& v, auto& out, const std::string& ptr) {
  using T = std::remove_reference_t<decltype(out)>;
  if (!v.is_number()) return typeError(ptr, "a whole number", v);
  bool inRange;
  // Unsigned is tested first because is_number_integer is also true for unsigned values. Reading
  // those as int64_t would turn numbers above the signed maximum negative.
  if (v.is_number_unsigned()) {
    inRange = std::in_range<T>(v.get<uint64_t>());
  } else if (v.is_number_integer()) {
    // in_range compares the mathematical values, so -1 for an unsigned T is refused instead of
    // wrapping to a huge number.
    inRange = std::in_range<T>(v.get<int64_t>());
  } else {
    double d = v.get<double>();
    // A number written with a decimal point is accepted when it has no fraction: 3.0 reads as 3,
    // and 3.5 is refused as not being a whole number.
    if (std::floor(d) != d) return typeError(ptr, "a whole number", v);
    inRange = d >= double(std::numeric_limits<T>::lowest()) && d <= double(std::numeric_limits<T>::max());
  }
  if (!inRange)
    return Error{(ptr.empty() ? std::string("/") : ptr) + ": expected a whole number from " +
                 std::to_string(std::numeric_limits<T>::lowest()) + " to " +
                 std::to_string(std::numeric_limits<T>::max()) + ", got " + v.dump()};
  if (v.is_number_float())
    out = T(v.get<double>());
  else if (v.is_number_unsigned())
    out = T(v.get<uint64_t>());
  else
    out = T(v.get<int64_t>());
  return {};
}

// A number must fit the field it is read into: 1e308 in a float is refused rather than made
// infinite (whole numbers are held to their type's range by readWhole).
Status readNumber(const Json& v, auto& out, const std::string& ptr) {
  using T = std::remove_reference_t<decltype(out)>;
  if (!v.is_number()) return typeError(ptr, "a number", v);
  const double d = v.get<double>();
  // The comparison is negated so that NaN, for which every ordered comparison is false, is refused
  // along with numbers that are too large.
  if (!(std::abs(d) <= double(std::numeric_limits<T>::max())))
    return Error{(ptr.empty() ? std::string("/") : ptr) + ": the number " + v.dump() + " does not fit a " +
                 (sizeof(T) == 4 ? "float (at most 3.4e38 either way)" : "double (at most 1.8e308 either way)")};
  out = T(d);
  return {};
}
}  // namespace

Status readValue(const Json& v, bool& out, const std::string& ptr) {
  if (!v.is_boolean()) return typeError(ptr, "true or false", v);
  out = v.get<bool>();
  return {};
}
// The overloads name the built-in types, not the fixed-width aliases, so int64_t finds a match
// whether the platform defines it as long or long long.
Status readValue(const Json& v, signed char& out, const std::string& ptr) { return readWhole(v, out, ptr); }
Status readValue(const Json& v, short& out, const std::string& ptr) { return readWhole(v, out, ptr); }
Status readValue(const Json& v, int& out, const std::string& ptr) { return readWhole(v, out, ptr); }
Status readValue(const Json& v, long& out, const std::string& ptr) { return readWhole(v, out, ptr); }
Status readValue(const Json& v, long long& out, const std::string& ptr) { return readWhole(v, out, ptr); }
Status readValue(const Json& v, unsigned char& out, const std::string& ptr) { return readWhole(v, out, ptr); }
Status readValue(const Json& v, unsigned short& out, const std::string& ptr) { return readWhole(v, out, ptr); }
Status readValue(const Json& v, unsigned& out, const std::string& ptr) { return readWhole(v, out, ptr); }
Status readValue(const Json& v, unsigned long& out, const std::string& ptr) { return readWhole(v, out, ptr); }
Status readValue(const Json& v, unsigned long long& out, const std::string& ptr) { return readWhole(v, out, ptr); }
Status readValue(const Json& v, float& out, const std::string& ptr) { return readNumber(v, out, ptr); }
Status readValue(const Json& v, double& out, const std::string& ptr) { return readNumber(v, out, ptr); }
Status readValue(const Json& v, std::string& out, const std::string& ptr) {
  if (!v.is_string()) return typeError(ptr, "a string", v);
  out = v.get<std::string>();
  return {};
}
Status readValue(const Json& v, Vec2& out, const std::string& ptr) { return readFloats(v, &out[0], 2, ptr, kVec2Kind); }
Status readValue(const Json& v, Vec3& out, const std::string& ptr) { return readFloats(v, &out[0], 3, ptr, kVec3Kind); }
Status readValue(const Json& v, Vec4& out, const std::string& ptr) { return readFloats(v, &out[0], 4, ptr, kVec4Kind); }
// Rotations are stored as three Euler angles, not as quaternion components. The angles go through
// a local array, so out keeps its old rotation when the list is malformed.
Status readValue(const Json& v, Quat& out, const std::string& ptr) {
  float e[3];
  Status s = readFloats(v, e, 3, ptr, "a rotation in Euler degrees");
  if (s) out = euler(Vec3{e[0], e[1], e[2]});
  return s;
}
// Accepts three spellings: a hex string, a list of three numbers with alpha set to 1, and a list
// of four. Hex channels are scaled from 0-255 to 0-1; list channels are taken as given, with no
// clamping.
Status readValue(const Json& v, Color& out, const std::string& ptr) {
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    if (!s.empty() && s[0] == '#' && (s.size() == 7 || s.size() == 9)) {
      // Alpha starts at 255, so the six-digit form comes out opaque.
      unsigned int px[4] = {0, 0, 0, 255};
      bool ok = true;
      // All digits are checked up front because strtoul stops quietly at the first bad character
      // and would read "g0" as 0.
      ok = std::all_of(s.begin() + 1, s.end(), [](unsigned char ch) { return std::isxdigit(ch) != 0; });
      // Each step takes two digits after the '#': for "#ff8000", i = 0, 2, 4 reads ff, 80, 00 into
      // px[0..2], giving 1, about 0.502 and 0.
      for (size_t i = 0; i + 1 < s.size() && ok; i += 2)
        px[i / 2] = unsigned(std::strtoul(s.substr(1 + i, 2).c_str(), nullptr, 16));
      if (ok) {
        out = {px[0] / 255.f, px[1] / 255.f, px[2] / 255.f, px[3] / 255.f};
        return {};
      }
    }
    return Error{ptr + ": expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\""};
  }
  if (v.is_array() && v.size() == 3) {
    float c[3];
    Status s = detail::readFloats(v, c, 3, ptr, "a colour [r, g, b]");
    if (s) out = {c[0], c[1], c[2], 1};
    return s;
  }
  // Anything else ends here, so a value of the wrong kind gets the message for the four-number
  // form. The read fills r and the three floats after it, which relies on the member order and
  // packing of Color; Rect is read from x in the same way.
  return detail::readFloats(v, &out.r, 4, ptr, "a colour [r, g, b, a] or \"#rrggbbaa\"");
}

Status readValue(const Json& v, Rect& out, const std::string& ptr) {
  return readFloats(v, &out.x, 4, ptr, "rect [x, y, width, height]");
}

void writeValue(bool v, Json& out) { out = v; }
void writeValue(long long v, Json& out) { out = v; }
void writeValue(unsigned long long v, Json& out) { out = v; }
void writeValue(double v, Json& out) { out = v; }
void writeValue(const std::string& v, Json& out) { out = v; }
void writeValue(const Vec2& v, Json& out) { out = floats(&v[0], 2); }
void writeValue(const Vec3& v, Json& out) { out = floats(&v[0], 3); }
void writeValue(const Vec4& v, Json& out) { out = floats(&v[0], 4); }
// Writes the Euler degrees that the Quat reader takes. An angle a hair below a full turn, such as
// 359.9999, is written as 0, so rounding noise around zero does not show up as 360.
void writeValue(const Quat& v, Json& out) {
  Vec3 e = eulerAngles(v);
  for (int i = 0; i < 3; ++i)
    if (e[i] > 359.9995f) e[i] = 0;
  out = floats(&e.x, 3);
}
void writeValue(const Color& v, Json& out) { out = floats(&v.r, 4); }
void writeValue(const Rect& v, Json& out) { out = floats(&v.x, 4); }

// JSON null is the empty reference and succeeds with a null out. Text is resolved by the context,
// whose error is passed on with the place in front. On failure out is not assigned.
Status readRefText(const Json& v, ReadContext& ctx, const std::string& ptr, Object*& out) {
  if (v.is_null()) {
    out = nullptr;
    return {};
  }
  if (!v.is_string()) return typeError(ptr, "a reference (\"#id\", \"#id/Type\" or a prefab path)", v);
  auto r = ctx.resolveRef(v.get<std::string>());
  if (!r) return Error{(ptr.empty() ? std::string("/") : ptr) + ": " + r.error()};
  out = r.value();
  return {};
}

Status refKindError(const std::string& ptr, const Json& v, const std::string& wanted) {
  return Error{ptr + ": the reference " + v.dump() + " does not name a " + wanted};
}

void writeRef(const Object* o, WriteContext& ctx, Json& out) { out = ctx.refText(o); }

// Path and asset change together: null clears both, and a failed load leaves both as they were,
// because neither is assigned until loadAsset has succeeded.
Status readAsset(const Json& v, ReadContext& ctx, const std::string& ptr, std::type_index type, std::string& path,
                 std::shared_ptr<void>& asset) {
  if (v.is_null()) {
    path.clear();
    asset.reset();
    return {};
  }
  if (!v.is_string()) return typeError(ptr, "an asset path", v);
  auto r = ctx.loadAsset(v.get<std::string>(), type);
  if (!r) return Error{ptr + ": " + r.error()};
  path = v.get<std::string>();
  asset = std::move(r.value());
  return {};
}

// An empty path becomes null, which readAsset turns back into an empty path with no asset.
void writeAssetPath(const std::string& path, Json& out) { out = path.empty() ? Json() : Json(path); }

Status listSize(const Json& v, const std::string& ptr, size_t& n) {
  if (!v.is_array()) return typeError(ptr, "a list", v);
  n = v.size();
  return {};
}

// The index is not checked here; i must be below the size that listSize gave for the same list.
const Json& listItem(const Json& list, size_t i) { return list[i]; }

void startList(Json& out) { out = Json::array(); }

// Adds a null slot for the caller to fill. The returned reference points into the list's own
// storage, so it must be filled before the next append, which may move the elements.
Json& appendItem(Json& list) {
  list.push_back(nullptr);
  return list.back();
}

// Takes a value name or an integer. Without a registered name table, any integer that fits an int
// is accepted and names are refused.
Status readEnum(const Json& v, int& out, std::type_index t, const std::string& ptr) {
  const auto* names = EnumNames::get(t);
  // Dereferences names, so it may be called only where the table is known to exist; both uses
  // below are behind such a check.
  auto known = [&] {
    std::string list;
    for (auto& [i, n] : *names) list += (list.empty() ? "" : ", ") + n;
    return " (expected one of " + list + ")";
  };
  if (v.is_number_integer()) {
    int n = 0;
    if (Status s = readValue(v, n, ptr); !s) return s;  // 2^31 is refused, not wrapped
    // A named enum takes only its named values: a stray number would index past its tables.
    if (names && std::none_of(names->begin(), names->end(), [&](auto& e) { return e.first == n; }))
      return Error{ptr + ": unknown value " + std::to_string(n) + known()};
    out = n;
    return {};
  }
  if (v.is_string() && names) {
    for (auto& [i, n] : *names)
      if (n == v.get<std::string>()) {
        out = i;
        return {};
      }
    return Error{ptr + ": unknown value \"" + v.get<std::string>() + "\"" + known()};
  }
  return typeError(ptr, names ? "a value name or number" : "a number", v);
}

// Prefers the registered name; an enum without a table, or a value missing from its table, is
// written as its number.
void writeEnum(int v, std::type_index t, Json& out) {
  if (const auto* names = EnumNames::get(t))
    for (auto& [i, n] : *names)
      if (i == v) {
        out = n;
        return;
      }
  out = v;
}

}  // namespace detail

Json FieldInfo::write(const void* obj, WriteContext& ctx) const {
  Json out;
  writeTo(obj, ctx, out);
  return out;
}

// ---- records ---------------------------------------------------------------------------------

Status readFields(const TypeInfo& t, void* obj, const Json& v, ReadContext& ctx, const std::string& ptr,
                  const std::vector<std::string>& ignore) {
  // Fields absent from the JSON keep their current values, since the loop follows the keys of the
  // document and not the field list. It stops at the first error, and fields read before that stay
  // changed.
  if (!v.is_object()) return detail::typeError(ptr, "an object of fields", v);
  for (auto& [key, value] : v.items()) {
    // Ignored keys are skipped before the lookup, so they need not be fields of the type, and a
    // field with an ignored name is not read either.
    if (std::find(ignore.begin(), ignore.end(), key) != ignore.end()) continue;
    const FieldInfo* f = t.field(key);
    std::string fp = ptr + "/" + key;
    if (!f) {
      std::string known;
      for (auto& e : t.fields) known += (known.empty() ? "" : ", ") + e.name;
      return Error{fp + ": unknown field \"" + key + "\"" + (t.name.empty() ? "" : " of " + t.name) +
                   (known.empty() ? "" : " (fields: " + known + ")")};
    }
    Status s = f->read(obj, value, ctx, fp);
    if (!s) return s;
  }
  return {};
}

Json writeFields(const TypeInfo& t, const void* obj, WriteContext& ctx) {
  Json o;
  writeFieldsTo(t, obj, ctx, o);
  return o;
}

// Starting from an empty object makes a type without fields come out as {} and not null, which
// readFields would refuse. Each field then writes into the slot created under its name.
void writeFieldsTo(const TypeInfo& t, const void* obj, WriteContext& ctx, Json& out) {
  out = Json::object();
  for (auto& f : t.fields) f.writeTo(obj, ctx, out[f.name]);
}

// Copies field by field without going through JSON. Both pointers must be objects of the type that
// t describes.
void copyFields(const TypeInfo& t, void* dst, const void* src, const CopyContext& ctx) {
  for (auto& f : t.fields) f.copy(dst, src, ctx);
}

}  // namespace eng
