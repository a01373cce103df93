#include "engine/scene/scene_loader.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/scene/asset_database.h"

namespace eng {
namespace {

// Deeper object trees than this are taken for a broken (or hostile) file.
constexpr int kMaxDepth = 200;

std::string escapeKey(const std::string& k) {
  std::string out;
  for (char ch : k) {
    if (ch == '~') out += "~0";
    else if (ch == '/') out += "~1";
    else out += ch;
  }
  return out;
}

std::string at(const std::string& ptr) { return ptr.empty() ? std::string("/") : ptr; }

Status fail(const std::string& ptr, const std::string& what) { return Error{at(ptr) + ": " + what}; }

bool knownObjectKey(const std::string& k) {
  static const char* keys[] = {"id",       "name",  "tag",        "layer",    "active",   "position",
                               "rotation", "scale", "components", "children", "prefab", "overrides"};
  return std::any_of(std::begin(keys), std::end(keys), [&](const char* e) { return k == e; });
}

/// One load: builds objects, then fills fields once every id is known (references may point
/// forward), and removes what it built if anything fails.
class Session : public ReadContext {
 public:
  Session(World& w, const std::string& file) : world_(w), file_(file) {}

  Result<Object*> resolveRef(const std::string& text) override {
    if (text.empty()) return Error{"empty reference"};
    if (text[0] != '#') {
      auto p = AssetDatabase::prefab(text);
      if (!p) return Error{p.error()};
      return static_cast<Object*>(p.value());
    }
    std::string rest = text.substr(1);
    std::string type;
    if (size_t slash = rest.find('/'); slash != std::string::npos) {
      type = rest.substr(slash + 1);
      rest = rest.substr(0, slash);
    }
    auto it = ids_.find(rest);
    if (it == ids_.end()) return Error{"dangling reference \"" + text + "\": no object with id \"" + rest + "\" in " + file_};
    if (type.empty()) return static_cast<Object*>(it->second);
    const TypeInfo* t = Registry::find(type);
    if (!t || !t->isInstance) return Error{"reference \"" + text + "\" names an unknown component type \"" + type + "\""};
    for (auto& c : it->second->components())
      if (!c->isDestroyed() && t->isInstance(c.get())) return static_cast<Object*>(c.get());
    return Error{"dangling reference \"" + text + "\": object \"" + rest + "\" has no " + type};
  }

  Result<std::shared_ptr<void>> loadAsset(const std::string& path, std::type_index type) override {
    return AssetDatabase::load(path, type);
  }

  Status build(const Json& o, const std::string& ptr, Transform* parent, GameObject*& out, int depth);
  Status fill();
  void rollback() {
    for (auto it = created_.rbegin(); it != created_.rend(); ++it)
      if (Object::alive(it->id())) world_.destroyImmediate(**it);
    created_.clear();
  }

  std::unordered_map<std::string, GameObject*>& ids() { return ids_; }

 private:
  struct PendingComponent {
    Component* c;
    const TypeInfo* t;
    const Json* json;
    std::string ptr;
  };
  struct PendingOverride {
    GameObject* root;
    const Json* json;
    std::string ptr;
  };

  Status addComponent(GameObject& go, const Json& e, const std::string& ptr);
  Status applyOverride(GameObject& root, const std::string& key, const Json& v, const std::string& ptr);

  World& world_;
  std::string file_;
  std::unordered_map<std::string, GameObject*> ids_;
  std::vector<Ref<GameObject>> created_;
  std::vector<PendingComponent> comps_;
  std::vector<PendingOverride> overrides_;
};

Status Session::addComponent(GameObject& go, const Json& e, const std::string& ptr) {
  if (!e.is_object()) return detail::typeError(ptr, "a component {\"type\": ..., fields}", e);
  auto ty = e.find("type");
  if (ty == e.end()) return fail(ptr, "a component needs a \"type\"");
  if (!ty->is_string()) return detail::typeError(ptr + "/type", "a component type name", *ty);
  const std::string& name = ty->get_ref<const std::string&>();
  const TypeInfo* t = Registry::find(name);
  if (!t) return fail(ptr + "/type", "unknown component type \"" + name + "\"");
  if (!t->isComponent) return fail(ptr + "/type", "\"" + name + "\" is not a component type");
  if (t->type == std::type_index(typeid(Transform)))
    return fail(ptr + "/type", "the Transform is set by the object's position, rotation and scale");
  if (!t->create) return fail(ptr + "/type", "\"" + name + "\" cannot be created (abstract type)");
  bool enabled = true;
  if (auto en = e.find("enabled"); en != e.end()) {
    if (!en->is_boolean()) return detail::typeError(ptr + "/enabled", "true or false", *en);
    enabled = en->get<bool>();
  }
  Component* c = go.addComponent(*t);
  if (!enabled) c->setEnabled(false);
  comps_.push_back({c, t, &e, ptr});
  return {};
}

Status Session::build(const Json& o, const std::string& ptr, Transform* parent, GameObject*& out, int depth) {
  if (depth > kMaxDepth) return fail(ptr, "objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
  if (!o.is_object()) return detail::typeError(ptr, "an object", o);
  for (auto& [k, v] : o.items())
    if (!knownObjectKey(k)) return fail(ptr + "/" + escapeKey(k), "unknown key \"" + k + "\" of an object");
  auto pf = o.find("prefab");
  if (o.contains("overrides") && pf == o.end()) return fail(ptr + "/overrides", "\"overrides\" needs a \"prefab\"");

  std::string id;
  if (auto it = o.find("id"); it != o.end()) {
    if (it->is_string()) id = it->get<std::string>();
    else if (it->is_number_integer()) id = std::to_string(it->get<long long>());
    else return detail::typeError(ptr + "/id", "an id (text or whole number)", *it);
    if (id.empty() || id.find_first_of("/#") != std::string::npos)
      return fail(ptr + "/id", "an id must be non-empty and hold no '/' or '#'");
    if (ids_.count(id)) return fail(ptr + "/id", "duplicate id \"" + id + "\"");
  }

  GameObject* go = nullptr;
  if (pf != o.end()) {
    if (!pf->is_string()) return detail::typeError(ptr + "/prefab", "a prefab path", *pf);
    auto tmpl = AssetDatabase::prefab(pf->get<std::string>());
    if (!tmpl) return fail(ptr + "/prefab", tmpl.error());
    go = world_.instantiate(*tmpl.value(), parent);
    if (!go) return fail(ptr + "/prefab", "the prefab could not be copied");
    go->name = tmpl.value()->name;
  } else {
    go = &world_.create("GameObject", parent);
  }
  if (!parent) created_.push_back(go);
  out = go;
  if (!id.empty()) ids_[id] = go;

  if (auto it = o.find("name"); it != o.end()) {
    if (!it->is_string()) return detail::typeError(ptr + "/name", "a string", *it);
    go->name = it->get<std::string>();
  }
  if (auto it = o.find("tag"); it != o.end()) {
    if (!it->is_string()) return detail::typeError(ptr + "/tag", "a string", *it);
    go->tag = it->get<std::string>();
  }
  if (auto it = o.find("layer"); it != o.end()) {
    if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 31)
      return detail::typeError(ptr + "/layer", "a layer number 0-31", *it);
    go->layer = it->get<int>();
  }
  Transform& tr = go->transform();
  if (auto it = o.find("position"); it != o.end()) {
    Vec3 v = tr.localPosition();
    if (Status s = Codec<Vec3>::read(*it, v, *this, ptr + "/position"); !s) return s;
    tr.setLocalPosition(v);
  }
  if (auto it = o.find("rotation"); it != o.end()) {
    Quat q = tr.localRotation();
    if (Status s = Codec<Quat>::read(*it, q, *this, ptr + "/rotation"); !s) return s;
    tr.setLocalRotation(q);
  }
  if (auto it = o.find("scale"); it != o.end()) {
    Vec3 v = tr.localScale();
    if (Status s = Codec<Vec3>::read(*it, v, *this, ptr + "/scale"); !s) return s;
    tr.setLocalScale(v);
  }
  if (auto it = o.find("components"); it != o.end()) {
    if (!it->is_array()) return detail::typeError(ptr + "/components", "a list of components", *it);
    for (size_t i = 0; i < it->size(); ++i)
      if (Status s = addComponent(*go, (*it)[i], ptr + "/components/" + std::to_string(i)); !s) return s;
  }
  if (auto it = o.find("children"); it != o.end()) {
    if (!it->is_array()) return detail::typeError(ptr + "/children", "a list of objects", *it);
    for (size_t i = 0; i < it->size(); ++i) {
      GameObject* child = nullptr;
      if (Status s = build((*it)[i], ptr + "/children/" + std::to_string(i), &tr, child, depth + 1); !s) return s;
    }
  }
  if (auto it = o.find("overrides"); it != o.end()) {
    if (!it->is_object()) return detail::typeError(ptr + "/overrides", "an object {\"Type\": {fields}}", *it);
    overrides_.push_back({go, &*it, ptr + "/overrides"});
  }
  if (auto it = o.find("active"); it != o.end()) {
    if (!it->is_boolean()) return detail::typeError(ptr + "/active", "true or false", *it);
    go->setActive(it->get<bool>());
  }
  return {};
}

Status Session::applyOverride(GameObject& root, const std::string& key, const Json& v, const std::string& ptr) {
  std::string path, type = key;
  if (size_t slash = key.rfind('/'); slash != std::string::npos) {
    path = key.substr(0, slash);
    type = key.substr(slash + 1);
  }
  GameObject* target = &root;
  if (!path.empty()) {
    Transform* t = root.transform().find(path);
    if (!t) return fail(ptr, "the prefab has no object \"" + path + "\" below its root");
    target = &t->gameObject();
  }
  const TypeInfo* t = Registry::find(type);
  if (!t || !t->isComponent) return fail(ptr, "unknown component type \"" + type + "\"");
  Component* c = nullptr;
  for (auto& e : target->components())
    if (!e->isDestroyed() && t->isInstance(e.get())) {
      c = e.get();
      break;
    }
  if (!c) return fail(ptr, "the prefab's object \"" + target->name + "\" has no " + type);
  if (!v.is_object()) return detail::typeError(ptr, "an object of fields", v);
  const TypeInfo* actual = Registry::of(*c);
  if (!actual) actual = t;
  if (auto en = v.find("enabled"); en != v.end()) {
    if (!en->is_boolean()) return detail::typeError(ptr + "/enabled", "true or false", *en);
    c->setEnabled(en->get<bool>());
  }
  return readFields(*actual, actual->fromComponent(c), v, *this, ptr, {"enabled"});
}

Status Session::fill() {
  static const std::vector<std::string> kEntryKeys = {"type", "enabled"};
  for (auto& p : comps_)
    if (Status s = readFields(*p.t, p.t->fromComponent(p.c), *p.json, *this, p.ptr, kEntryKeys); !s) return s;
  for (auto& o : overrides_)
    for (auto& [k, v] : o.json->items())
      if (Status s = applyOverride(*o.root, k, v, o.ptr + "/" + escapeKey(k)); !s) return s;
  return {};
}

Status readSettings(const Json& v, SceneSettingsData& out, ReadContext& ctx) {
  SceneSettingsData tmp;
  if (Status s = readFields(recordType<SceneSettingsData>(), &tmp, v, ctx, "/settings"); !s) return s;
  for (size_t i = 0; i < tmp.navigation.layers.size(); ++i)
    if (tmp.navigation.layers[i] < 0 || tmp.navigation.layers[i] > 31)
      return fail("/settings/navigation/layers/" + std::to_string(i), "expected a layer number 0-31");
  if (tmp.navigation.agentRadius <= 0) return fail("/settings/navigation/agentRadius", "expected a radius above 0");
  if (tmp.navigation.agentHeight <= 0) return fail("/settings/navigation/agentHeight", "expected a height above 0");
  out = tmp;
  return {};
}

}  // namespace

Result<Json> SceneLoader::parse(const std::string& text, const std::string& file) {
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    // The byte offset counts from 1 and points at the character that broke the parse.
    size_t end = std::min<size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < end; ++i) {
      if (text[i] == '\n') ++line, column = 1;
      else ++column;
    }
    std::string what = e.what();
    // Keep only the reason, without the library's own prefix and position.
    if (size_t p = what.find("column "); p != std::string::npos)
      if (size_t colon = what.find(": ", p); colon != std::string::npos) what = what.substr(colon + 2);
    if (size_t p = what.find("] "); p != std::string::npos && what.rfind("[json.", 0) == 0) what = what.substr(p + 2);
    return Error{file + ": line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what};
  }
}

Result<LoadedScene> SceneLoader::loadFile(World& world, const std::string& assetPath) {
  auto text = AssetDatabase::readText(assetPath);
  if (!text) return Error{text.error()};
  return loadText(world, text.value(), assetPath);
}

Result<LoadedScene> SceneLoader::loadText(World& world, const std::string& text, const std::string& file) {
  auto doc = parse(text, file);
  if (!doc) return Error{doc.error()};
  return loadJson(world, doc.value(), file);
}

Result<LoadedScene> SceneLoader::loadJson(World& world, const Json& doc, const std::string& file) {
  if (!doc.is_object()) return Error{file + ": /: expected a scene {\"name\", \"settings\", \"objects\"}"};
  for (auto& [k, v] : doc.items())
    if (k != "name" && k != "settings" && k != "objects")
      return Error{file + ": /" + escapeKey(k) + ": unknown key \"" + k + "\" of a scene"};
  LoadedScene out;
  Session session(world, file);
  if (auto it = doc.find("name"); it != doc.end()) {
    if (!it->is_string()) return Error{file + ": " + detail::typeError("/name", "a string", *it).error()};
    out.name = it->get<std::string>();
  }
  if (auto it = doc.find("settings"); it != doc.end())
    if (Status s = readSettings(*it, out.settings, session); !s) return Error{file + ": " + s.error()};
  auto objects = doc.find("objects");
  if (objects != doc.end() && !objects->is_array())
    return Error{file + ": " + detail::typeError("/objects", "a list of objects", *objects).error()};
  Status status;
  {
    World::AwakeBatch batch(world);
    if (objects != doc.end())
      for (size_t i = 0; i < objects->size() && status; ++i) {
        GameObject* go = nullptr;
        status = session.build((*objects)[i], "/objects/" + std::to_string(i), nullptr, go, 0);
        if (status) out.roots.push_back(go);
      }
    if (status) status = session.fill();
    if (!status) session.rollback();
  }
  if (!status) return Error{file + ": " + status.error()};
  out.ids = std::move(session.ids());
  return out;
}

Result<GameObject*> SceneLoader::loadObject(World& world, const Json& object, const std::string& file) {
  Session session(world, file);
  GameObject* root = nullptr;
  Status status;
  {
    World::AwakeBatch batch(world);
    status = session.build(object, "", nullptr, root, 0);
    if (status) status = session.fill();
    if (!status) session.rollback();
  }
  if (!status) return Error{file + ": " + status.error()};
  return root;
}

}  // namespace eng
