#include "engine/core/reflect.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/process.h"
#include "engine/core/transform.h"

namespace eng {
namespace {
struct RegistryState {
  std::vector<std::unique_ptr<TypeInfo>> types;
  std::map<std::string, TypeInfo*, std::less<>> byName;
  std::unordered_map<std::type_index, TypeInfo*> byType;
  std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> records;
  std::unordered_map<std::type_index, AssetLoaders::Loader> loaders;
  std::unordered_map<std::type_index, std::vector<std::pair<int, std::string>>> enums;
  std::string assetRoot = "assets";
  void processReset() {}  // types register once, before main
};
RegistryState& reg() { return processObject<RegistryState>(); }
}  // namespace

// ---- contexts --------------------------------------------------------------------------------

Result<Object*> ReadContext::resolveRef(const std::string& text) {
  return Error{"references (" + text + ") cannot be resolved here"};
}

Result<std::shared_ptr<void>> ReadContext::loadAsset(const std::string& path, std::type_index type) {
  return AssetLoaders::load(path, type);
}

Json WriteContext::refText(const Object* o) {
  if (!o) return nullptr;
  return "#" + std::to_string(o->id());
}

void AssetLoaders::set(std::type_index type, Loader loader) { reg().loaders[type] = std::move(loader); }

Result<std::shared_ptr<void>> AssetLoaders::load(const std::string& path, std::type_index type) {
  auto it = reg().loaders.find(type);
  if (it == reg().loaders.end()) return Error{"no loader for the asset '" + path + "'"};
  return it->second(path);
}

void AssetLoaders::setRoot(std::string folder) { reg().assetRoot = std::move(folder); }
const std::string& AssetLoaders::root() { return reg().assetRoot; }

Result<std::string> AssetLoaders::resolve(const std::string& p) {
  if (p.empty()) return Error{"empty asset path"};
  if (p[0] == '/' || p.find('\\') != std::string::npos)
    return Error{"asset path '" + p + "' must be relative to the assets folder"};
  size_t start = 0;
  while (start <= p.size()) {
    size_t slash = p.find('/', start);
    std::string part = p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part == "..") return Error{"asset path '" + p + "' leaves the assets folder"};
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  const std::string full = reg().assetRoot + "/" + p;
  // A link inside the folder may point anywhere: the file it leads to must lie inside too.
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(reg().assetRoot, ec);
  if (ec) return full;  // no such folder: opening the file says so
  const fs::path target = fs::weakly_canonical(full, ec);
  if (ec) return full;
  const fs::path inside = target.lexically_relative(root);
  if (inside.empty() || *inside.begin() == "..")
    return Error{"asset path '" + p + "' leads outside the assets folder (to " + target.string() + ")"};
  return full;
}

void EnumNames::set(std::type_index type, std::vector<std::pair<int, std::string>> names) {
  reg().enums[type] = std::move(names);
}

const std::vector<std::pair<int, std::string>>* EnumNames::get(std::type_index type) {
  auto it = reg().enums.find(type);
  return it == reg().enums.end() ? nullptr : &it->second;
}

// ---- registry --------------------------------------------------------------------------------

const FieldInfo* TypeInfo::field(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view n) const {
  for (auto& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}

const TypeInfo* Registry::find(std::string_view name) {
  auto it = reg().byName.find(name);
  return it == reg().byName.end() ? nullptr : it->second;
}

const TypeInfo* Registry::find(std::type_index type) {
  auto it = reg().byType.find(type);
  return it == reg().byType.end() ? nullptr : it->second;
}

const TypeInfo* Registry::of(const Component& c) { return find(typeid(c)); }

std::vector<const TypeInfo*> Registry::all() {
  std::vector<const TypeInfo*> out;
  for (auto& t : reg().types) out.push_back(t.get());
  return out;
}

TypeInfo& Registry::insert(std::unique_ptr<TypeInfo> info) {
  auto& r = reg();
  TypeInfo* raw = info.get();
  if (auto it = r.byName.find(raw->name); it != r.byName.end()) {
    std::fprintf(stderr, "reflection: type '%s' registered twice\n", raw->name.c_str());
    return *it->second;
  }
  r.byName[raw->name] = raw;
  r.byType[raw->type] = raw;
  r.types.push_back(std::move(info));
  return *raw;
}

namespace detail {

const TypeInfo& recordInfo(std::type_index t, std::string_view name, const std::function<void(TypeInfo&)>& build) {
  auto& r = reg();
  auto it = r.records.find(t);
  if (it != r.records.end()) return *it->second;
  auto info = std::make_unique<TypeInfo>();
  info->name = std::string(name);
  info->type = t;
  TypeInfo* raw = info.get();
  r.records[t] = std::move(info);
  build(*raw);
  return *raw;
}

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

Status typeError(const std::string& ptr, std::string_view expected, const Json& v) {
  return Error{(ptr.empty() ? std::string("/") : ptr) + ": expected " + std::string(expected) + ", got " + kindOf(v)};
}

Status readFloats(const Json& v, float* out, int n, const std::string& ptr, std::string_view what) {
  if (!v.is_array() || int(v.size()) != n ||
      !std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_number(); }))
    return typeError(ptr, std::string(what) + " (a list of " + std::to_string(n) + " numbers)", v);
  for (int i = 0; i < n; ++i)
    if (Status s = readNumber(v[size_t(i)], out[i], ptr + "/" + std::to_string(i)); !s) return s;
  return {};
}

Json floats(const float* v, int n) {
  Json a = Json::array();
  for (int i = 0; i < n; ++i) {
    // Keep files tidy: values that are whole numbers (to float precision) are written whole.
    float r = std::round(v[i]);
    if (std::abs(v[i] - r) < 1e-5f && std::abs(r) < 1e7f)
      a.push_back(double(r));
    else
      a.push_back(double(v[i]));
  }
  return a;
}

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

GameObject* asGameObject(Object* o) {
  if (auto* g = fastCast<GameObject>(o)) return g;
  if (auto* c = fastCast<Component>(o)) return &c->gameObject();
  return nullptr;
}

Transform* asTransform(Object* o) {
  if (auto* g = asGameObject(o)) return &g->transform();
  return nullptr;
}

Component* componentOn(Object* o, const std::function<bool(const Component*)>& isT) {
  if (auto* c = fastCast<Component>(o); c && isT(c)) return c;
  GameObject* g = asGameObject(o);
  if (!g) return nullptr;
  for (auto& c : g->components())
    if (isT(c.get())) return c.get();
  return nullptr;
}

Json writeRef(const Object* o, WriteContext& ctx) { return ctx.refText(o); }

Status readEnum(const Json& v, int& out, std::type_index t, const std::string& ptr) {
  const auto* names = EnumNames::get(t);
  if (v.is_number_integer()) return readNumber(v, out, ptr);
  if (v.is_string() && names) {
    for (auto& [i, n] : *names)
      if (n == v.get<std::string>()) {
        out = i;
        return {};
      }
    std::string list;
    for (auto& [i, n] : *names) list += (list.empty() ? "" : ", ") + n;
    return Error{ptr + ": unknown value \"" + v.get<std::string>() + "\" (expected one of " + list + ")"};
  }
  return typeError(ptr, names ? "a value name or number" : "a number", v);
}

Json writeEnum(int v, std::type_index t) {
  if (const auto* names = EnumNames::get(t))
    for (auto& [i, n] : *names)
      if (i == v) return n;
  return v;
}

}  // namespace detail

Status Codec<Quat>::read(const Json& v, Quat& out, ReadContext&, const std::string& ptr) {
  float e[3];
  Status s = detail::readFloats(v, e, 3, ptr, "a rotation in Euler degrees");
  if (s) out = euler(Vec3{e[0], e[1], e[2]});
  return s;
}

Json Codec<Quat>::write(const Quat& v, WriteContext&) {
  Vec3 e = eulerAngles(v);
  for (int i = 0; i < 3; ++i)
    if (e[i] > 359.9995f) e[i] = 0;
  return detail::floats(&e.x, 3);
}

Status Codec<Color>::read(const Json& v, Color& out, ReadContext&, const std::string& ptr) {
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    if (!s.empty() && s[0] == '#' && (s.size() == 7 || s.size() == 9)) {
      unsigned int px[4] = {0, 0, 0, 255};
      bool ok = true;
      ok = std::all_of(s.begin() + 1, s.end(), [](unsigned char ch) { return std::isxdigit(ch) != 0; });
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
  return detail::readFloats(v, &out.r, 4, ptr, "a colour [r, g, b, a] or \"#rrggbbaa\"");
}

Json Codec<Color>::write(const Color& v, WriteContext&) { return detail::floats(&v.r, 4); }

// ---- records ---------------------------------------------------------------------------------

Status readFields(const TypeInfo& t, void* obj, const Json& v, ReadContext& ctx, const std::string& ptr,
                  const std::vector<std::string>& ignore) {
  if (!v.is_object()) return detail::typeError(ptr, "an object of fields", v);
  for (auto& [key, value] : v.items()) {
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
  Json o = Json::object();
  for (auto& f : t.fields) o[f.name] = f.write(obj, ctx);
  return o;
}

void copyFields(const TypeInfo& t, void* dst, const void* src, const CopyContext& ctx) {
  for (auto& f : t.fields) f.copy(dst, src, ctx);
}

// ---- messages --------------------------------------------------------------------------------

bool argFits(const MethodInfo& m, const Arg& a) {
  // No argument calls a one-argument method with its default value; a method without an
  // argument ignores one. Otherwise the kinds must convert: numbers and bools into each
  // other, strings only into strings.
  if (m.argKind.empty() || std::holds_alternative<std::monostate>(a)) return true;
  bool isString = std::holds_alternative<std::string>(a);
  return m.argKind == "string" ? isString : !isString;
}

bool callMethod(Component& c, std::string_view name, const Arg& arg) {
  const TypeInfo* t = Registry::of(c);
  if (!t) return false;
  const MethodInfo* m = t->method(name);
  if (!m || !argFits(*m, arg)) return false;
  m->call(t->fromComponent(&c), arg);
  return true;
}

int sendMessage(GameObject& go, std::string_view name, const Arg& arg) {
  // Collect first: a receiver may add or remove components.
  std::vector<ObjectId> ids;
  for (auto& c : go.components()) ids.push_back(c->id());
  int n = 0;
  for (ObjectId id : ids) {
    auto* c = fastCast<Component>(Object::lookup(id));
    if (c && !c->isDestroyed() && callMethod(*c, name, arg)) ++n;
  }
  return n;
}

Arg argFromJson(const Json& v) {
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number_integer()) return v.get<int>();
  if (v.is_number()) return v.get<float>();
  if (v.is_string()) return v.get<std::string>();
  return std::monostate{};
}

}  // namespace eng
