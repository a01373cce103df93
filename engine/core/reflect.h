// Reflection: every component and plain record a scene file can fill declares its fields and
// methods once in a static `describe`. One description serves loading and saving scene files,
// copying on instantiate (with reference remapping), UI bindings, named messages and dumps.
//
// This header is what a type needs to describe and register itself, and it names JSON only
// as a declared type: the value codecs below reach JSON through functions compiled once in
// reflect_json.cpp, so a component's files do not compile the JSON library. Code that reads,
// writes or builds JSON values includes engine/core/reflect_json.h.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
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
  /// Sets `out` to the field's value.
  std::function<void(const void* obj, WriteContext& ctx, Json& out)> writeTo;
  std::function<void(void* dst, const void* src, const CopyContext& ctx)> copy;
  /// The field's value as JSON (defined with the codecs).
  Json write(const void* obj, WriteContext& ctx) const;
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
// Codec<V> reads a field's value from JSON, writes it into a JSON value and copies it. The
// JSON work of every codec is done by the functions of detail below (reflect_json.cpp).

template <class T, class = void>
struct Codec;

namespace detail {
Status readValue(const Json& v, bool& out, const std::string& ptr);
Status readValue(const Json& v, signed char& out, const std::string& ptr);
Status readValue(const Json& v, short& out, const std::string& ptr);
Status readValue(const Json& v, int& out, const std::string& ptr);
Status readValue(const Json& v, long& out, const std::string& ptr);
Status readValue(const Json& v, long long& out, const std::string& ptr);
Status readValue(const Json& v, unsigned char& out, const std::string& ptr);
Status readValue(const Json& v, unsigned short& out, const std::string& ptr);
Status readValue(const Json& v, unsigned& out, const std::string& ptr);
Status readValue(const Json& v, unsigned long& out, const std::string& ptr);
Status readValue(const Json& v, unsigned long long& out, const std::string& ptr);
Status readValue(const Json& v, float& out, const std::string& ptr);
Status readValue(const Json& v, double& out, const std::string& ptr);
Status readValue(const Json& v, std::string& out, const std::string& ptr);
Status readValue(const Json& v, Vec2& out, const std::string& ptr);
Status readValue(const Json& v, Vec3& out, const std::string& ptr);
Status readValue(const Json& v, Vec4& out, const std::string& ptr);
Status readValue(const Json& v, Quat& out, const std::string& ptr);
Status readValue(const Json& v, Color& out, const std::string& ptr);
Status readValue(const Json& v, Rect& out, const std::string& ptr);
void writeValue(bool v, Json& out);
void writeValue(long long v, Json& out);
void writeValue(unsigned long long v, Json& out);
void writeValue(double v, Json& out);
void writeValue(const std::string& v, Json& out);
void writeValue(const Vec2& v, Json& out);
void writeValue(const Vec3& v, Json& out);
void writeValue(const Vec4& v, Json& out);
void writeValue(const Quat& v, Json& out);
void writeValue(const Color& v, Json& out);
void writeValue(const Rect& v, Json& out);

Status readEnum(const Json& v, int& out, std::type_index t, const std::string& ptr);
void writeEnum(int v, std::type_index t, Json& out);
Status readRefText(const Json& v, ReadContext& ctx, const std::string& ptr, Object*& out);
Status refKindError(const std::string& ptr, const Json& v, const std::string& wanted);
void writeRef(const Object* o, WriteContext& ctx, Json& out);
/// An asset path (or null, which gives an empty path and no asset) loaded as `type`.
Status readAsset(const Json& v, ReadContext& ctx, const std::string& ptr, std::type_index type, std::string& path,
                 std::shared_ptr<void>& asset);
void writeAssetPath(const std::string& path, Json& out);
/// The length of a list, or an error when `v` is not one.
Status listSize(const Json& v, const std::string& ptr, size_t& n);
const Json& listItem(const Json& list, size_t i);
/// Makes `out` an empty list; appendItem adds a null item to it and returns it.
void startList(Json& out);
Json& appendItem(Json& list);

GameObject* asGameObject(Object* o);
Transform* asTransform(Object* o);
Component* componentOn(Object* o, const std::function<bool(const Component*)>& isT);
const TypeInfo& recordInfo(std::type_index t, std::string_view name, const std::function<void(TypeInfo&)>& build);
}  // namespace detail

template <class T>
concept Described = requires {
  &T::describe;
};

/// Values a plain JSON value holds: numbers, texts, vectors, rotations, colours, rects.
template <class V, const char* K, class Stored = V>
struct PlainCodec {
  static constexpr const char* kind = K;
  static Status read(const Json& v, V& out, ReadContext&, const std::string& ptr) {
    return detail::readValue(v, out, ptr);
  }
  static void write(const V& v, WriteContext&, Json& out) { detail::writeValue(Stored(v), out); }
  static void copy(V& d, const V& s, const CopyContext&) { d = s; }
};
inline constexpr char kBoolKind[] = "bool";
inline constexpr char kIntKind[] = "int";
inline constexpr char kFloatKind[] = "float";
inline constexpr char kStringKind[] = "string";
inline constexpr char kVec2Kind[] = "vec2";
inline constexpr char kVec3Kind[] = "vec3";
inline constexpr char kVec4Kind[] = "vec4";
inline constexpr char kRotationKind[] = "rotation";
inline constexpr char kColorKind[] = "color";
inline constexpr char kRectKind[] = "rect";

template <>
struct Codec<bool> : PlainCodec<bool, kBoolKind> {};
/// Whole numbers only, and only those the field can hold: a wrapped value is worse than an error.
template <class T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
    : PlainCodec<T, kIntKind, std::conditional_t<std::is_signed_v<T>, long long, unsigned long long>> {};
template <class T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> : PlainCodec<T, kFloatKind, double> {};
template <>
struct Codec<std::string> : PlainCodec<std::string, kStringKind, const std::string&> {};
template <>
struct Codec<Vec2> : PlainCodec<Vec2, kVec2Kind, const Vec2&> {};
template <>
struct Codec<Vec3> : PlainCodec<Vec3, kVec3Kind, const Vec3&> {};
template <>
struct Codec<Vec4> : PlainCodec<Vec4, kVec4Kind, const Vec4&> {};
/// Euler degrees [x, y, z].
template <>
struct Codec<Quat> : PlainCodec<Quat, kRotationKind, const Quat&> {};
/// [r, g, b], [r, g, b, a] or "#rrggbb(aa)".
template <>
struct Codec<Color> : PlainCodec<Color, kColorKind, const Color&> {};
/// [x, y, width, height].
template <>
struct Codec<Rect> : PlainCodec<Rect, kRectKind, const Rect&> {};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr const char* kind = "enum";
  static Status read(const Json& v, E& out, ReadContext&, const std::string& ptr) {
    int i = 0;
    Status s = detail::readEnum(v, i, typeid(E), ptr);
    if (s) out = E(i);
    return s;
  }
  static void write(const E& v, WriteContext&, Json& out) { detail::writeEnum(int(v), typeid(E), out); }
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
    if (!t) return detail::refKindError(ptr, v, wanted());
    out = t;
    return {};
  }
  static void write(const Ref<T>& v, WriteContext& ctx, Json& out) { detail::writeRef(v.get(), ctx, out); }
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
    std::string path;
    std::shared_ptr<void> asset;
    Status s = detail::readAsset(v, ctx, ptr, typeid(T), path, asset);
    if (!s) return s;
    out.path = std::move(path);
    out.ptr = std::static_pointer_cast<T>(std::move(asset));
    return {};
  }
  static void write(const Asset<T>& v, WriteContext&, Json& out) { detail::writeAssetPath(v.path, out); }
  static void copy(Asset<T>& d, const Asset<T>& s, const CopyContext&) { d = s; }
};

template <class E>
struct Codec<std::vector<E>> {
  static constexpr const char* kind = "list";
  static Status read(const Json& v, std::vector<E>& out, ReadContext& ctx, const std::string& ptr) {
    size_t n = 0;
    if (Status s = detail::listSize(v, ptr, n); !s) return s;
    std::vector<E> tmp(n);
    for (size_t i = 0; i < n; ++i) {
      const std::string at = ptr + "/" + std::to_string(i);
      if constexpr (std::is_same_v<E, bool>) {
        bool b = false;
        Status s = Codec<bool>::read(detail::listItem(v, i), b, ctx, at);
        if (!s) return s;
        tmp[i] = b;
      } else {
        Status s = Codec<E>::read(detail::listItem(v, i), tmp[i], ctx, at);
        if (!s) return s;
      }
    }
    out = std::move(tmp);
    return {};
  }
  static void write(const std::vector<E>& v, WriteContext& ctx, Json& out) {
    detail::startList(out);
    for (size_t i = 0; i < v.size(); ++i) {
      if constexpr (std::is_same_v<E, bool>)
        Codec<bool>::write(bool(v[i]), ctx, detail::appendItem(out));
      else
        Codec<E>::write(v[i], ctx, detail::appendItem(out));
    }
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
/// writeFields into `out`.
void writeFieldsTo(const TypeInfo& t, const void* obj, WriteContext& ctx, Json& out);
void copyFields(const TypeInfo& t, void* dst, const void* src, const CopyContext& ctx);

/// Description of a plain record type (no component), built on first use.
template <class T>
const TypeInfo& recordType();

/// Nested records: any type with a static describe that is not a component.
template <class T>
struct Codec<T, std::enable_if_t<Described<T> && !std::is_base_of_v<Object, T>>> {
  static constexpr const char* kind = "record";
  static Status read(const Json& v, T& out, ReadContext& ctx, const std::string& ptr) {
    return readFields(recordType<T>(), &out, v, ctx, ptr);
  }
  static void write(const T& v, WriteContext& ctx, Json& out) { writeFieldsTo(recordType<T>(), &v, ctx, out); }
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
    f.writeTo = [member](const void* o, WriteContext& ctx, Json& out) {
      Codec<V>::write(static_cast<const T*>(o)->*member, ctx, out);
    };
    f.copy = [member](void* d, const void* s, const CopyContext& ctx) {
      Codec<V>::copy(static_cast<T*>(d)->*member, static_cast<const T*>(s)->*member, ctx);
    };
    add(std::move(f));
    return *this;
  }

  /// A field whose value read from a file must pass `check`, which returns what is wrong with
  /// it ("must not be negative") or an empty text; a refused value is an error at the field
  /// and leaves the field as it was.
  template <class V, class C, class Check,
            class = std::enable_if_t<std::is_invocable_r_v<std::string, Check, const V&>>>
  Describe& field(std::string name, V C::*member, Check check) {
    field(name, member);
    FieldInfo* f = &info_.fields.back();
    for (auto& e : info_.fields)
      if (e.name == name) f = &e;
    f->read = [member, check](void* o, const Json& v, ReadContext& ctx, const std::string& ptr) -> Status {
      V tmp = static_cast<T*>(o)->*member;
      if (Status s = Codec<V>::read(v, tmp, ctx, ptr); !s) return s;
      if (std::string why = check(tmp); !why.empty()) return Error{ptr + ": " + why};
      static_cast<T*>(o)->*member = std::move(tmp);
      return {};
    };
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
    f.writeTo = [get](const void* o, WriteContext& ctx, Json& out) {
      Codec<V>::write(get(*static_cast<const T*>(o)), ctx, out);
    };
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
      auto w = bf.writeTo;
      auto c = bf.copy;
      f.read = [r](void* o, const Json& v, ReadContext& ctx, const std::string& ptr) {
        return r(static_cast<B*>(static_cast<T*>(o)), v, ctx, ptr);
      };
      f.writeTo = [w](const void* o, WriteContext& ctx, Json& out) {
        w(static_cast<const B*>(static_cast<const T*>(o)), ctx, out);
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
