// Reflection: every component and plain record a scene file can fill declares its fields and
// methods once in a static `describe`. One description serves loading and saving scene files,
// copying on instantiate (with reference remapping), UI bindings, named messages and dumps.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/result.h"
#include "engine/core/type_cast.h"

namespace eng {

using Json = nlohmann::json;

class Component;
class GameObject;
class Transform;
struct TypeInfo;

/// The value passed to a method called by name: nothing, or one bool, int, float or string.
using Arg = std::variant<std::monostate, bool, int, float, std::string>;

/// Shared, loaded-once asset of type T (a clip, a controller, a texture), with its path.
template <class T>
struct Asset {
  std::string path;
  std::shared_ptr<T> ptr;
  T* get() const { return ptr.get(); }
  T* operator->() const { return ptr.get(); }
  explicit operator bool() const { return ptr != nullptr; }
  bool operator==(const Asset& o) const { return path == o.path && ptr == o.ptr; }
};

/// Resolves what a field value names while reading it; the scene loader provides one.
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  /// Object named by a reference text: "#id" gives the GameObject, "#id/Type" the component.
  /// A text without '#' is a prefab path and gives the prefab's root object.
  virtual Result<Object*> resolveRef(const std::string& text);
  /// Loads (once) the asset at `path` as the kind `type`.
  virtual Result<std::shared_ptr<void>> loadAsset(const std::string& path, std::type_index type);
};

/// Turns references into text while writing; the scene writer provides one.
class WriteContext {
 public:
  virtual ~WriteContext() = default;
  /// Text for a reference to `o` (nullptr gives JSON null).
  virtual Json refText(const Object* o);
};

/// Maps template objects to their copies while instantiating.
struct CopyContext {
  std::function<Object*(const Object*)> remap;  ///< copy of a template object, or nullptr
  Object* map(const Object* o) const {
    if (!o || !remap) return const_cast<Object*>(o);
    Object* m = remap(o);
    return m ? m : const_cast<Object*>(o);
  }
};

/// Loaders for asset kinds, registered by the modules that own them.
class AssetLoaders {
 public:
  using Loader = std::function<Result<std::shared_ptr<void>>(const std::string& path)>;
  static void set(std::type_index type, Loader loader);
  static Result<std::shared_ptr<void>> load(const std::string& path, std::type_index type);
  /// Folder that asset paths are relative to (the program's assets folder).
  static void setRoot(std::string folder);
  static const std::string& root();
  /// Full file path of an asset path; an error for absolute paths, paths that climb out of
  /// the assets folder with ".." and paths that lead out of it through a symbolic link.
  static Result<std::string> resolve(const std::string& assetPath);
};

/// Names of an enum's values, for reading and writing them by name.
class EnumNames {
 public:
  static void set(std::type_index type, std::vector<std::pair<int, std::string>> names);
  static const std::vector<std::pair<int, std::string>>* get(std::type_index type);
};

template <class E>
void describeEnum(std::vector<std::pair<E, std::string>> names) {
  std::vector<std::pair<int, std::string>> v;
  for (auto& [e, n] : names) v.push_back({int(e), n});
  EnumNames::set(typeid(E), std::move(v));
}

/// One described field. Accessors take a pointer to the object of the described type.
struct FieldInfo {
  std::string name;
  std::string kind;  ///< "bool", "int", "float", "string", "vec3", "ref", "asset", "record", "list", ...
  std::function<Status(void* obj, const Json& v, ReadContext& ctx, const std::string& ptr)> read;
  std::function<Json(const void* obj, WriteContext& ctx)> write;
  std::function<void(void* dst, const void* src, const CopyContext& ctx)> copy;
};

/// One described method, callable by name with at most one argument.
struct MethodInfo {
  std::string name;
  std::string argKind;  ///< "", "bool", "int", "float", "string"
  std::function<void(void* obj, const Arg& a)> call;
};

/// Everything reflection knows of a type.
struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  bool isComponent = false;
  /// Creates a component of this type (components only; null for abstract ones).
  std::function<std::unique_ptr<Component>()> create;
  /// Pointer to this type inside a component of it.
  std::function<void*(Component*)> fromComponent;
  /// True if a component is of this type or derives from it.
  std::function<bool(const Component*)> isInstance;
  std::vector<std::string> bases;

  const FieldInfo* field(std::string_view n) const;
  const MethodInfo* method(std::string_view n) const;
};

/// The registry of described types, by name and by C++ type.
class Registry {
 public:
  static const TypeInfo* find(std::string_view name);
  static const TypeInfo* find(std::type_index type);
  /// Type of a component instance (its most derived registered type).
  static const TypeInfo* of(const Component& c);
  static std::vector<const TypeInfo*> all();
  static TypeInfo& insert(std::unique_ptr<TypeInfo> info);
};

// ---- value codecs -------------------------------------------------------------------------

template <class T, class = void>
struct Codec;

namespace detail {
std::string kindOf(const Json& v);
Status typeError(const std::string& ptr, std::string_view expected, const Json& v);
Status readFloats(const Json& v, float* out, int n, const std::string& ptr, std::string_view what);
Json floats(const float* v, int n);
Status readRefText(const Json& v, ReadContext& ctx, const std::string& ptr, Object*& out);
GameObject* asGameObject(Object* o);
Transform* asTransform(Object* o);
Component* componentOn(Object* o, const std::function<bool(const Component*)>& isT);
Json writeRef(const Object* o, WriteContext& ctx);
const TypeInfo& recordInfo(std::type_index t, std::string_view name, const std::function<void(TypeInfo&)>& build);
}  // namespace detail

template <class T>
concept Described = requires {
  &T::describe;
};

template <>
struct Codec<bool> {
  static constexpr const char* kind = "bool";
  static Status read(const Json& v, bool& out, ReadContext&, const std::string& ptr) {
    if (!v.is_boolean()) return detail::typeError(ptr, "true or false", v);
    out = v.get<bool>();
    return {};
  }
  static Json write(const bool& v, WriteContext&) { return v; }
  static void copy(bool& d, const bool& s, const CopyContext&) { d = s; }
};

namespace detail {
/// The one rule for a number read from a file into a field of type T: it must be a number, a
/// whole one for an integer type, and fit the type (no wrapping, no overflow to infinity).
/// The error names the place (`ptr`) and the range.
template <class T>
Status readNumber(const Json& v, T& out, const std::string& ptr) {
  const std::string at = ptr.empty() ? std::string("/") : ptr;
  if constexpr (std::is_integral_v<T>) {
    if (!v.is_number()) return typeError(ptr, "a whole number", v);
    bool inRange;
    if (v.is_number_unsigned()) {
      inRange = std::in_range<T>(v.get<uint64_t>());
    } else if (v.is_number_integer()) {
      inRange = std::in_range<T>(v.get<int64_t>());
    } else {
      double d = v.get<double>();
      if (std::floor(d) != d) return typeError(ptr, "a whole number", v);
      inRange = d >= double(std::numeric_limits<T>::lowest()) && d <= double(std::numeric_limits<T>::max());
    }
    if (!inRange)
      return Error{at + ": expected a whole number from " + std::to_string(std::numeric_limits<T>::lowest()) + " to " +
                   std::to_string(std::numeric_limits<T>::max()) + ", got " + v.dump()};
    if (v.is_number_float())
      out = T(v.get<double>());
    else if (v.is_number_unsigned())
      out = T(v.get<uint64_t>());
    else
      out = T(v.get<int64_t>());
  } else {
    static_assert(std::is_floating_point_v<T>);
    if (!v.is_number()) return typeError(ptr, "a number", v);
    const double d = v.get<double>();
    if (!(std::abs(d) <= double(std::numeric_limits<T>::max())))
      return Error{at + ": the number " + v.dump() + " does not fit a " +
                   (sizeof(T) == 4 ? "float (at most 3.4e38 either way)" : "double (at most 1.8e308 either way)")};
    out = T(d);
  }
  return {};
}
}  // namespace detail

template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static constexpr const char* kind = "int";
  static Status read(const Json& v, T& out, ReadContext&, const std::string& ptr) {
    return detail::readNumber(v, out, ptr);
  }
  static Json write(const T& v, WriteContext&) { return v; }
  static void copy(T& d, const T& s, const CopyContext&) { d = s; }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static constexpr const char* kind = "float";
  static Status read(const Json& v, T& out, ReadContext&, const std::string& ptr) {
    return detail::readNumber(v, out, ptr);
  }
  static Json write(const T& v, WriteContext&) { return v; }
  static void copy(T& d, const T& s, const CopyContext&) { d = s; }
};

template <>
struct Codec<std::string> {
  static constexpr const char* kind = "string";
  static Status read(const Json& v, std::string& out, ReadContext&, const std::string& ptr) {
    if (!v.is_string()) return detail::typeError(ptr, "a string", v);
    out = v.get<std::string>();
    return {};
  }
  static Json write(const std::string& v, WriteContext&) { return v; }
  static void copy(std::string& d, const std::string& s, const CopyContext&) { d = s; }
};

template <class V, int N, const char* K>
struct VecCodec {
  static constexpr const char* kind = K;
  static Status read(const Json& v, V& out, ReadContext&, const std::string& ptr) {
    return detail::readFloats(v, &out[0], N, ptr, K);
  }
  static Json write(const V& v, WriteContext&) { return detail::floats(&v[0], N); }
  static void copy(V& d, const V& s, const CopyContext&) { d = s; }
};
inline constexpr char kVec2Kind[] = "vec2";
inline constexpr char kVec3Kind[] = "vec3";
inline constexpr char kVec4Kind[] = "vec4";
template <>
struct Codec<Vec2> : VecCodec<Vec2, 2, kVec2Kind> {};
template <>
struct Codec<Vec3> : VecCodec<Vec3, 3, kVec3Kind> {};
template <>
struct Codec<Vec4> : VecCodec<Vec4, 4, kVec4Kind> {};

template <>
struct Codec<Quat> {
  static constexpr const char* kind = "rotation";
  static Status read(const Json& v, Quat& out, ReadContext&, const std::string& ptr);
  static Json write(const Quat& v, WriteContext&);
  static void copy(Quat& d, const Quat& s, const CopyContext&) { d = s; }
};

template <>
struct Codec<Color> {
  static constexpr const char* kind = "color";
  static Status read(const Json& v, Color& out, ReadContext&, const std::string& ptr);
  static Json write(const Color& v, WriteContext&);
  static void copy(Color& d, const Color& s, const CopyContext&) { d = s; }
};

template <>
struct Codec<Rect> {
  static constexpr const char* kind = "rect";
  static Status read(const Json& v, Rect& out, ReadContext&, const std::string& ptr) {
    return detail::readFloats(v, &out.x, 4, ptr, "rect [x, y, width, height]");
  }
  static Json write(const Rect& v, WriteContext&) { return detail::floats(&v.x, 4); }
  static void copy(Rect& d, const Rect& s, const CopyContext&) { d = s; }
};

namespace detail {
Status readEnum(const Json& v, int& out, std::type_index t, const std::string& ptr);
Json writeEnum(int v, std::type_index t);
}  // namespace detail

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr const char* kind = "enum";
  static Status read(const Json& v, E& out, ReadContext&, const std::string& ptr) {
    int i = 0;
    Status s = detail::readEnum(v, i, typeid(E), ptr);
    if (s) out = E(i);
    return s;
  }
  static Json write(const E& v, WriteContext&) { return detail::writeEnum(int(v), typeid(E)); }
  static void copy(E& d, const E& s, const CopyContext&) { d = s; }
};

/// References: "#id" (object or transform), "#id/Type" (component), or a prefab path.
template <class T>
struct Codec<Ref<T>> {
  static constexpr const char* kind = "ref";
  static Status read(const Json& v, Ref<T>& out, ReadContext& ctx, const std::string& ptr) {
    Object* o = nullptr;
    Status s = detail::readRefText(v, ctx, ptr, o);
    if (!s) return s;
    if (!o) {
      out = nullptr;
      return {};
    }
    T* t = convert(o);
    if (!t) return Error{ptr + ": the reference " + v.dump() + " does not name a " + wanted()};
    out = t;
    return {};
  }
  static Json write(const Ref<T>& v, WriteContext& ctx) { return detail::writeRef(v.get(), ctx); }
  static void copy(Ref<T>& d, const Ref<T>& s, const CopyContext& ctx) {
    Object* o = ctx.map(s.get());
    d = o ? convert(o) : nullptr;
  }
  static T* convert(Object* o) {
    if constexpr (std::is_same_v<T, GameObject>) {
      return detail::asGameObject(o);
    } else if constexpr (std::is_same_v<T, Transform>) {
      return detail::asTransform(o);
    } else {
      return fastCast<T>(detail::componentOn(o, [](const Component* c) { return fastCast<T>(c) != nullptr; }));
    }
  }
  static std::string wanted() {
    if constexpr (std::is_same_v<T, GameObject>)
      return "game object";
    else if constexpr (std::is_same_v<T, Transform>)
      return "transform";
    else
      return "component of the expected type";
  }
};

template <class T>
struct Codec<Asset<T>> {
  static constexpr const char* kind = "asset";
  static Status read(const Json& v, Asset<T>& out, ReadContext& ctx, const std::string& ptr) {
    if (v.is_null()) {
      out = {};
      return {};
    }
    if (!v.is_string()) return detail::typeError(ptr, "an asset path", v);
    auto r = ctx.loadAsset(v.get<std::string>(), typeid(T));
    if (!r) return Error{ptr + ": " + r.error()};
    out.path = v.get<std::string>();
    out.ptr = std::static_pointer_cast<T>(r.value());
    return {};
  }
  static Json write(const Asset<T>& v, WriteContext&) { return v.path.empty() ? Json() : Json(v.path); }
  static void copy(Asset<T>& d, const Asset<T>& s, const CopyContext&) { d = s; }
};

template <class E>
struct Codec<std::vector<E>> {
  static constexpr const char* kind = "list";
  static Status read(const Json& v, std::vector<E>& out, ReadContext& ctx, const std::string& ptr) {
    if (!v.is_array()) return detail::typeError(ptr, "a list", v);
    std::vector<E> tmp(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      if constexpr (std::is_same_v<E, bool>) {
        bool b = false;
        Status s = Codec<bool>::read(v[i], b, ctx, ptr + "/" + std::to_string(i));
        if (!s) return s;
        tmp[i] = b;
      } else {
        Status s = Codec<E>::read(v[i], tmp[i], ctx, ptr + "/" + std::to_string(i));
        if (!s) return s;
      }
    }
    out = std::move(tmp);
    return {};
  }
  static Json write(const std::vector<E>& v, WriteContext& ctx) {
    Json a = Json::array();
    for (size_t i = 0; i < v.size(); ++i) {
      if constexpr (std::is_same_v<E, bool>)
        a.push_back(bool(v[i]));
      else
        a.push_back(Codec<E>::write(v[i], ctx));
    }
    return a;
  }
  static void copy(std::vector<E>& d, const std::vector<E>& s, const CopyContext& ctx) {
    d.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
      if constexpr (std::is_same_v<E, bool>)
        d[i] = s[i];
      else
        Codec<E>::copy(d[i], s[i], ctx);
    }
  }
};

template <class T>
class Describe;

/// Reads every field of a described record or component from a JSON object. Unknown keys
/// are errors unless listed in `ignore`.
Status readFields(const TypeInfo& t, void* obj, const Json& v, ReadContext& ctx, const std::string& ptr,
                  const std::vector<std::string>& ignore = {});
Json writeFields(const TypeInfo& t, const void* obj, WriteContext& ctx);
void copyFields(const TypeInfo& t, void* dst, const void* src, const CopyContext& ctx);

/// Description of a plain record type (no component), built on first use.
template <class T>
const TypeInfo& recordType();

/// Nested records: any type with a static describe that is not a component.
template <class T>
struct Codec<T, std::enable_if_t<Described<T> && !std::is_base_of_v<Object, T>>> {
  static constexpr const char* kind = "record";
  static Status read(const Json& v, T& out, ReadContext& ctx, const std::string& ptr) {
    if (!v.is_object()) return detail::typeError(ptr, "an object of fields", v);
    return readFields(recordType<T>(), &out, v, ctx, ptr);
  }
  static Json write(const T& v, WriteContext& ctx) { return writeFields(recordType<T>(), &v, ctx); }
  static void copy(T& d, const T& s, const CopyContext& ctx) { copyFields(recordType<T>(), &d, &s, ctx); }
};

namespace detail {
template <class A>
bool argAs(const Arg& a, A& out) {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, std::string>) {
    if (auto* s = std::get_if<std::string>(&a)) return out = *s, true;
    return false;
  } else if constexpr (std::is_same_v<D, bool>) {
    if (auto* b = std::get_if<bool>(&a)) return out = *b, true;
    if (auto* i = std::get_if<int>(&a)) return out = *i != 0, true;
    return false;
  } else if constexpr (std::is_arithmetic_v<D> || std::is_enum_v<D>) {
    if (auto* i = std::get_if<int>(&a)) return out = D(*i), true;
    if (auto* f = std::get_if<float>(&a)) return out = D(*f), true;
    if (auto* b = std::get_if<bool>(&a)) return out = D(*b), true;
    return false;
  } else {
    return false;
  }
}
template <class A>
constexpr const char* argKindName() {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, std::string>)
    return "string";
  else if constexpr (std::is_same_v<D, bool>)
    return "bool";
  else if constexpr (std::is_floating_point_v<D>)
    return "float";
  else
    return "int";
}
}  // namespace detail

/// Builder passed to a type's static describe.
template <class T>
class Describe {
 public:
  explicit Describe(TypeInfo& info) : info_(info) {}

  template <class V, class C>
  Describe& field(std::string name, V C::*member) {
    static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
    FieldInfo f;
    f.name = std::move(name);
    f.kind = Codec<V>::kind;
    f.read = [member](void* o, const Json& v, ReadContext& ctx, const std::string& ptr) {
      return Codec<V>::read(v, static_cast<T*>(o)->*member, ctx, ptr);
    };
    f.write = [member](const void* o, WriteContext& ctx) {
      return Codec<V>::write(static_cast<const T*>(o)->*member, ctx);
    };
    f.copy = [member](void* d, const void* s, const CopyContext& ctx) {
      Codec<V>::copy(static_cast<T*>(d)->*member, static_cast<const T*>(s)->*member, ctx);
    };
    add(std::move(f));
    return *this;
  }

  /// A field read and written through accessors (a property with side effects).
  template <class V>
  Describe& property(std::string name, std::function<V(const T&)> get, std::function<void(T&, const V&)> set) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = Codec<V>::kind;
    f.read = [get, set](void* o, const Json& v, ReadContext& ctx, const std::string& ptr) {
      V tmp = get(*static_cast<T*>(o));
      Status s = Codec<V>::read(v, tmp, ctx, ptr);
      if (s) set(*static_cast<T*>(o), tmp);
      return s;
    };
    f.write = [get](const void* o, WriteContext& ctx) { return Codec<V>::write(get(*static_cast<const T*>(o)), ctx); };
    f.copy = [get, set](void* d, const void* s, const CopyContext& ctx) {
      V tmp = get(*static_cast<const T*>(d));
      Codec<V>::copy(tmp, get(*static_cast<const T*>(s)), ctx);
      set(*static_cast<T*>(d), tmp);
    };
    add(std::move(f));
    return *this;
  }

  template <class R, class C>
  Describe& method(std::string name, R (C::*fn)()) {
    MethodInfo m;
    m.name = std::move(name);
    m.call = [fn](void* o, const Arg&) { (static_cast<T*>(o)->*fn)(); };
    addMethod(std::move(m));
    return *this;
  }

  template <class R, class C, class A>
  Describe& method(std::string name, R (C::*fn)(A)) {
    MethodInfo m;
    m.name = std::move(name);
    m.argKind = detail::argKindName<A>();
    m.call = [fn](void* o, const Arg& a) {
      std::decay_t<A> v{};
      detail::argAs(a, v);
      (static_cast<T*>(o)->*fn)(v);
    };
    addMethod(std::move(m));
    return *this;
  }

  /// Inherits the fields and methods of a described base class.
  template <class B>
  Describe& base() {
    static_assert(std::is_base_of_v<B, T>);
    TypeInfo tmp;
    Describe<B> bd(tmp);
    B::describe(bd);
    for (auto& bf : tmp.fields) {
      FieldInfo f = bf;
      auto r = bf.read;
      auto w = bf.write;
      auto c = bf.copy;
      f.read = [r](void* o, const Json& v, ReadContext& ctx, const std::string& ptr) {
        return r(static_cast<B*>(static_cast<T*>(o)), v, ctx, ptr);
      };
      f.write = [w](const void* o, WriteContext& ctx) {
        return w(static_cast<const B*>(static_cast<const T*>(o)), ctx);
      };
      f.copy = [c](void* d, const void* s, const CopyContext& ctx) {
        c(static_cast<B*>(static_cast<T*>(d)), static_cast<const B*>(static_cast<const T*>(s)), ctx);
      };
      add(std::move(f));
    }
    for (auto& bm : tmp.methods) {
      MethodInfo m = bm;
      auto call = bm.call;
      m.call = [call](void* o, const Arg& a) { call(static_cast<B*>(static_cast<T*>(o)), a); };
      addMethod(std::move(m));
    }
    if (const TypeInfo* bt = Registry::find(std::type_index(typeid(B)))) info_.bases.push_back(bt->name);
    for (auto& b : tmp.bases) info_.bases.push_back(b);
    return *this;
  }

  TypeInfo& info() { return info_; }

 private:
  void add(FieldInfo f) {
    for (auto& e : info_.fields)
      if (e.name == f.name) {
        e = std::move(f);
        return;
      }
    info_.fields.push_back(std::move(f));
  }
  void addMethod(MethodInfo m) {
    for (auto& e : info_.methods)
      if (e.name == m.name) {
        e = std::move(m);
        return;
      }
    info_.methods.push_back(std::move(m));
  }
  TypeInfo& info_;
};

template <class T>
const TypeInfo& recordType() {
  static const TypeInfo& info = detail::recordInfo(typeid(T), "", [](TypeInfo& t) {
    Describe<T> d(t);
    T::describe(d);
  });
  return info;
}

/// Registers a component or record type under `name`.
template <class T>
TypeInfo& registerType(std::string name) {
  auto info = std::make_unique<TypeInfo>();
  info->name = std::move(name);
  info->type = typeid(T);
  if constexpr (std::is_base_of_v<Component, T>) {
    info->isComponent = true;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      info->create = [] { return std::unique_ptr<Component>(T::template create<T>()); };
    info->fromComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
    info->isInstance = [](const Component* c) { return fastCast<T>(c) != nullptr; };
  }
  Describe<T> d(*info);
  if constexpr (Described<T>) T::describe(d);
  return Registry::insert(std::move(info));
}

/// Registers T under its own name when the program starts.
#define ENG_REGISTER(T) static const ::eng::TypeInfo& eng_registered_##T = ::eng::registerType<T>(#T)

/// Calls the method `name` on every component of `go` that declares it; returns how many did.
int sendMessage(GameObject& go, std::string_view name, const Arg& arg = {});

/// Calls a described method on a component, converting the argument (int and float into
/// each other); false if the method is missing or the argument cannot convert.
bool callMethod(Component& c, std::string_view name, const Arg& arg = {});
/// True when `a` can be passed to `m` (see callMethod).
bool argFits(const MethodInfo& m, const Arg& a);

/// Converts a JSON scalar to a method argument.
Arg argFromJson(const Json& v);

}  // namespace eng
