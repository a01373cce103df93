/*
 * Reaches into running components by text path to read a value, set a value or call a method. A
 * path is first resolved to a component, or to an object that should receive a message, and the
 * remaining dotted parts then pick the member. Reads and writes go through JSON: the whole
 * top-level field is written out, the path is followed inside that copy, and for a set the edited
 * copy is read back into the component. Calls skip the JSON copy and turn their argument into an
 * Arg. Failures come back as errors that start with the operation and the path.
 */
#include "engine/core/reflection_path.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/core/reflect_json.h"
#include "engine/core/world.h"

namespace eng {
namespace {

// Empty pieces are kept: "A..b" gives "A", "", "b", and an empty string gives one empty piece. The
// result therefore has at least one element, which locate relies on when it takes parts[0].
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t p = s.find(sep, start);
    out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) return out;
    start = p + 1;
  }
}

// An empty string is not a number here. Callers test with this before std::stoul or std::stoull,
// which throw on text without digits and would accept "12abc" as 12.
bool allDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Joins the names for an error message; the name callable picks the text out of each element, so
// fields, methods and JSON keys can share it.
template <class List, class Name>
std::string names(const List& list, Name name) {
  std::string out;
  for (auto& e : list) out += (out.empty() ? "" : ", ") + name(e);
  return out.empty() ? "none" : out;
}

// The component a path starts at and the dotted parts after its type name.
struct Target {
  // When this is set, component and type stay null and rest holds just the method name.
  GameObject* object = nullptr;  // set for "Object:Method" messages
  Component* component = nullptr;
  const TypeInfo* type = nullptr;
  // For a component path, rest[0] is the field or method name and is not empty; later parts are
  // list indices or nested field names.
  std::vector<std::string> rest;
};

// "LevelManager.Levels.2.Objective" gives the type LevelManager and rest {"Levels", "2",
// "Objective"}. With "Player/Arm:Excavator.speed" the search is limited to the object Player/Arm.
Result<Target> locate(World& world, const std::string& path) {
  if (path.empty()) return Error{"empty path"};
  Target t;
  std::string typeAndRest = path;
  GameObject* go = nullptr;
  // Type names never hold ':', object names may hold '.', so the object part ends at the last ':'.
  if (size_t colon = path.rfind(':'); colon != std::string::npos) {
    std::string objPath = path.substr(0, colon);
    typeAndRest = path.substr(colon + 1);
    go = world.find(objPath);
    if (!go) return Error{"no active object '" + objPath + "'"};
    // No dot after the colon means there is no type name, so the text is a message for the object.
    // Whether any component takes it is found out only when it is sent.
    if (typeAndRest.find('.') == std::string::npos) {
      t.object = go;
      t.rest = {typeAndRest};
      return t;
    }
  }
  std::vector<std::string> parts = split(typeAndRest, '.');
  const std::string& typeName = parts[0];
  const TypeInfo* type = Registry::find(typeName);
  if (!type || !type->isComponent || !type->isInstance)
    return Error{"'" + typeName + "' is not a registered component type"};
  Component* comp = nullptr;
  // On a named object a disabled component still counts, as long as it is not destroyed. Without
  // an object, the search below takes only active, enabled components, and the first match in
  // liveObjects order wins.
  if (go) {
    for (auto& c : go->components())
      if (!c->isDestroyed() && type->isInstance(c.get())) {
        comp = c.get();
        break;
      }
    if (!comp) return Error{"object '" + go->name + "' has no " + typeName};
  } else {
    for (GameObject* o : world.liveObjects()) {
      if (!o->activeInHierarchy()) continue;
      for (auto& c : o->components())
        if (c->isActiveAndEnabled() && type->isInstance(c.get())) {
          comp = c.get();
          break;
        }
      if (comp) break;
    }
    if (!comp) return Error{"no active " + typeName + " in the scene"};
  }
  t.component = comp;
  t.type = type;
  t.rest.assign(parts.begin() + 1, parts.end());
  // Catches both "Type" and "Type.", so callers can use rest[0] as a name.
  if (t.rest.empty() || t.rest[0].empty()) return Error{"'" + path + "' names no field or method of " + typeName};
  return t;
}

// Walks `parts` (after the field name) inside the field's JSON; returns the element or an error.
Result<Json*> walk(Json& whole, const std::vector<std::string>& parts, const std::string& field) {
  // The returned pointer leads into the caller's JSON and is valid only while that value lives
  // unchanged. With no parts after the field name it is the whole field.
  Json* cur = &whole;
  std::string where = field;
  // Starts at 1 because parts[0] is the field that whole already holds. For {"Levels", "2",
  // "Objective"} it steps to element 2 and then to its Objective, while where grows to match for
  // the messages.
  for (size_t i = 1; i < parts.size(); ++i) {
    const std::string& seg = parts[i];
    if (cur->is_array()) {
      if (!allDigits(seg)) return Error{"'" + seg + "' after " + where + ": expected a list index"};
      size_t idx = std::stoul(seg);
      if (idx >= cur->size())
        return Error{"index " + seg + " is out of range: " + where + " has " + std::to_string(cur->size()) +
                     " elements"};
      cur = &(*cur)[idx];
    } else if (cur->is_object()) {
      // The check has to come before the [] below, which would insert a missing key as null and
      // hide a misspelt name.
      if (!cur->contains(seg))
        return Error{"no field '" + seg + "' in " + where +
                     " (fields: " + names(cur->items(), [](const auto& kv) { return kv.key(); }) + ")"};
      cur = &(*cur)[seg];
    } else {
      return Error{where + " is " + detail::kindOf(*cur) + " and has no '" + seg + "'"};
    }
    where += "." + seg;
  }
  return cur;
}

// Needs a target with a type, so callers turn away the message form first.
Result<const FieldInfo*> fieldOf(const Target& t) {
  if (const FieldInfo* f = t.type->field(t.rest[0])) return f;
  return Error{t.type->name + " has no field '" + t.rest[0] +
               "' (fields: " + names(t.type->fields, [](const FieldInfo& e) { return e.name; }) + ")"};
}

}  // namespace

// For "#12/Arm" the id is 12 and the type name Arm, and the result is that component. "#12" gives
// the object itself. Text without a leading '#' is looked up as an object path.
Result<Object*> LiveReadContext::resolveRef(const std::string& text) {
  if (!text.empty() && text[0] == '#') {
    std::string body = text.substr(1);
    std::string typeName;
    if (size_t slash = body.find('/'); slash != std::string::npos) {
      typeName = body.substr(slash + 1);
      body = body.substr(0, slash);
    }
    if (!allDigits(body)) return Error{"'" + text + "' is not a reference \"#id\" or \"#id/Type\""};
    Object* o = Object::lookup(std::stoull(body));
    if (!o) return Error{"no live object " + text};
    if (typeName.empty()) return o;
    // An id may belong to something other than a GameObject; g is then null and the lookup ends in
    // the same error as a missing component.
    GameObject* g = detail::asGameObject(o);
    Component* c = g ? g->getByTypeName(typeName) : nullptr;
    if (!c) return Error{"object " + text + " has no " + typeName};
    return static_cast<Object*>(c);
  }
  if (GameObject* g = world_.find(text)) return static_cast<Object*>(g);
  return Error{"no active object '" + text + "'"};
}

Status setByPath(World& world, const std::string& path, const Json& value) {
  auto t = locate(world, path);
  if (!t) return Error{"set " + path + ": " + t.error()};
  if (t->object) return Error{"set " + path + ": names no component field (expected Object:Type.field)"};
  auto found = fieldOf(*t);
  if (!found) return Error{"set " + path + ": " + found.error()};
  const FieldInfo* f = found.value();
  // Field and method access takes the pointer from fromComponent, not the Component pointer
  // itself.
  void* obj = t->type->fromComponent(t->component);
  WriteContext wc;
  // Setting one element rewrites its whole field: for Levels.2.Objective all of Levels is written
  // out, one value is replaced, and the list is read back.
  Json whole = f->write(obj, wc);
  auto at = walk(whole, t->rest, t->type->name + "." + f->name);
  if (!at) return Error{"set " + path + ": " + at.error()};
  *at.value() = value;
  LiveReadContext rc(world);
  // The pointer starts at the field name, so a codec error names a place such as
  // "/Levels/2/Objective".
  Status s = f->read(obj, whole, rc, "/" + f->name);
  if (!s) return Error{"set " + path + ": " + s.error()};
  return {};
}

Result<Json> getByPath(World& world, const std::string& path) {
  auto t = locate(world, path);
  if (!t) return Error{"get " + path + ": " + t.error()};
  if (t->object) return Error{"get " + path + ": names no component field (expected Object:Type.field)"};
  auto found = fieldOf(*t);
  if (!found) return Error{"get " + path + ": " + found.error()};
  const FieldInfo* f = found.value();
  WriteContext wc;
  Json whole = f->write(t->type->fromComponent(t->component), wc);
  auto at = walk(whole, t->rest, t->type->name + "." + f->name);
  if (!at) return Error{"get " + path + ": " + at.error()};
  // Returns a copy, since the element belongs to the local whole.
  return *at.value();
}

Status callByPath(World& world, const std::string& path, const Json& arg) {
  auto t = locate(world, path);
  if (!t) return Error{"call " + path + ": " + t.error()};
  Arg a = argFromJson(arg);
  // Null JSON means a call without an argument. An empty Arg from anything else means the value
  // could not be converted, and without this check it would pass for no argument.
  if (!arg.is_null() && std::holds_alternative<std::monostate>(a))
    return Error{"call " + path + ": the argument must be a bool, number or string, got " + detail::kindOf(arg)};
  if (t->object) {
    // A message that reaches no component is an error, so a misspelt method name does not go
    // unnoticed.
    if (sendMessage(*t->object, t->rest[0], a) == 0)
      return Error{"call " + path + ": no component of '" + t->object->name + "' has a method '" + t->rest[0] +
                   "' taking this argument"};
    return {};
  }
  if (t->rest.size() != 1) return Error{"call " + path + ": expected Type.Method"};
  const MethodInfo* m = t->type->method(t->rest[0]);
  if (!m)
    return Error{"call " + path + ": " + t->type->name + " has no method '" + t->rest[0] +
                 "' (methods: " + names(t->type->methods, [](const MethodInfo& e) { return e.name; }) + ")"};
  // The kind is checked before the call, so a mismatch becomes an error that names what the method
  // takes.
  if (!argFits(*m, a))
    return Error{"call " + path + ": " + m->name + " takes " + m->argKind + ", got " + detail::kindOf(arg)};
  m->call(t->type->fromComponent(t->component), a);
  return {};
}

}  // namespace eng
