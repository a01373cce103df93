/*
 * Keeps one process-wide table of described types, enum names and asset loaders, and calls
 * described methods by name on top of it. ENG_REGISTER fills the table through Registry::insert
 * from static initialisers, so the state is made on first use, whichever source file starts first.
 * Scene reading and writing reach it through the contexts, which fall back here when no subclass
 * overrides them. A message goes from a component's C++ type to its TypeInfo, then to a MethodInfo
 * whose stored call runs the member function.
 */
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
#include "engine/core/reflect_json.h"
#include "engine/core/transform.h"

namespace eng {
namespace {
struct RegistryState {
  std::vector<std::unique_ptr<TypeInfo>> types;
  // The transparent comparator lets find take a string_view without building a string.
  std::map<std::string, TypeInfo*, std::less<>> byName;
  std::unordered_map<std::type_index, TypeInfo*> byType;
  // Records built on demand stay out of byName and byType, so Registry::find does not see them.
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
  // A component is written by its own id here, without the "#id/Type" form.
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
  // Compares whole parts, so "a/../b" is refused while "a/..b" passes. The bound includes p.size()
  // because a trailing slash leaves one last, empty part.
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
  // The weak form resolves links in the part of a path that exists and accepts a missing tail, so
  // a file not yet there still gets a path.
  const fs::path root = fs::weakly_canonical(reg().assetRoot, ec);
  if (ec) return full;  // no such folder: opening the file says so
  const fs::path target = fs::weakly_canonical(full, ec);
  if (ec) return full;
  // Compared part by part, not as text: with the root /g/assets, /g/assets/a.png gives "a.png",
  // but /g/assets2/a.png gives "../assets2/a.png" and is refused although it shares the prefix. An
  // empty result means no relative path exists.
  const fs::path inside = target.lexically_relative(root);
  if (inside.empty() || *inside.begin() == "..")
    return Error{"asset path '" + p + "' leads outside the assets folder (to " + target.string() + ")"};
  return full;
}

void EnumNames::set(std::type_index type, std::vector<std::pair<int, std::string>> names) {
  reg().enums[type] = std::move(names);
}

// Null when the enum was never described. The pointer survives additions for other enums, but a
// new set for this one replaces the list behind it.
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

// Matches the exact class: a component whose own class is unregistered gives null even if its base
// is registered.
const TypeInfo* Registry::of(const Component& c) { return find(typeid(c)); }

std::vector<const TypeInfo*> Registry::all() {
  std::vector<const TypeInfo*> out;
  for (auto& t : reg().types) out.push_back(t.get());
  return out;
}

TypeInfo& Registry::insert(std::unique_ptr<TypeInfo> info) {
  auto& r = reg();
  TypeInfo* raw = info.get();
  // The first registration of a name wins: the new info is dropped and the caller gets the
  // existing one. Only names are checked, so a type registered under two names is found by type
  // under the later one.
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
  // The map owns the heap object, so raw stays valid even if build adds other records and the map
  // rehashes.
  r.records[t] = std::move(info);
  build(*raw);
  return *raw;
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
  // The named component itself comes first, so a reference to the second of two alike components
  // keeps pointing at it. Otherwise the first match on the same game object is taken, which lets a
  // plain "#id" fill a component field.
  if (auto* c = fastCast<Component>(o); c && isT(c)) return c;
  GameObject* g = asGameObject(o);
  if (!g) return nullptr;
  for (auto& c : g->components())
    if (isT(c.get())) return c.get();
  return nullptr;
}

}  // namespace detail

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
  // The stored call casts its void pointer straight to the described type, so the component must
  // first go through fromComponent; a base pointer may have a different address.
  m->call(t->fromComponent(&c), arg);
  return true;
}

int sendMessage(GameObject& go, std::string_view name, const Arg& arg) {
  // Collect first: a receiver may add or remove components.
  std::vector<ObjectId> ids;
  // Ids rather than pointers, since a receiver may free a component further down the list.
  // Components added during the send do not get the message.
  for (auto& c : go.components()) ids.push_back(c->id());
  int n = 0;
  for (ObjectId id : ids) {
    auto* c = fastCast<Component>(Object::lookup(id));
    // Counts just the components whose method ran; a missing method or an unfit argument is passed
    // over silently.
    if (c && !c->isDestroyed() && callMethod(*c, name, arg)) ++n;
  }
  return n;
}

Arg argFromJson(const Json& v) {
  if (v.is_boolean()) return v.get<bool>();
  // Must precede is_number, which also accepts integers: 3 becomes an int, 3.0 a float. Null,
  // arrays and objects end as no argument, so a one-argument method then runs with its default
  // value.
  if (v.is_number_integer()) return v.get<int>();
  if (v.is_number()) return v.get<float>();
  if (v.is_string()) return v.get<std::string>();
  return std::monostate{};
}

}  // namespace eng
