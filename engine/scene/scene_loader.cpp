/*
 * Turns a parsed JSON tree into live objects in two passes. Session::build creates the hierarchy,
 * its components and the table of ids; Session::fill then writes component fields and prefab
 * overrides, when a reference can point at any object of the file. The public entry points funnel
 * into loadTree for scenes and loadObjectTree for a single object, and both keep the two passes,
 * and the rollback after a failure, inside one AwakeBatch. Pending work holds pointers into the
 * tree, so the tree must outlive the Session. Helpers report a JSON pointer with the problem, and
 * the entry points put the file name in front.
 */
#include "engine/scene/scene_loader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/json_tree.h"
#include "engine/core/transform.h"
#include "engine/scene/asset_database.h"

namespace eng {
namespace {

// Deeper object trees than this are taken for a broken (or hostile) file. The bound holds for
// the whole tree, prefabs included: a prefab placed 150 levels down may add 50 more at most,
// and prefabs that place prefabs count every level of each.
constexpr int kMaxDepth = 200;
// More objects than this in one file (prefab copies included) are taken for a broken file;
// the gameplay scene, the largest, holds a few hundred.
constexpr size_t kMaxObjects = 100000;

// Levels of objects being built on this thread, across the nested loads of prefabs that place
// prefabs: the loader recurses once per level, so this is what bounds its stack.
thread_local int tBuildDepth = 0;
// Counts by scope, so each early error return in build() gives its level back too.
struct DepthGuard {
  DepthGuard() { ++tBuildDepth; }
  ~DepthGuard() { --tBuildDepth; }
};

// Levels below `t` (0 for an object without children).
int heightBelow(const Transform& t, int limit) {
  // The limit shrinks by one per level and the walk stops once it is passed, so a result above the
  // limit means "too tall", not the true height. With limit 2, a chain of ten levels returns 3.
  int h = 0;
  for (int i = 0; i < t.childCount() && h <= limit; ++i) h = std::max(h, 1 + heightBelow(*t.child(i), limit - 1));
  return h;
}

// Counts `t` itself, so a leaf gives 1. The recursion has no bound of its own; build() calls it
// only after heightBelow has accepted the tree.
size_t countObjects(const Transform& t) {
  size_t n = 1;
  for (int i = 0; i < t.childCount(); ++i) n += countObjects(*t.child(i));
  return n;
}

// JSON Pointer escaping, so that a key holding '/' stays one step of the pointer: the override key
// "Body/Turret" becomes "Body~1Turret". Going character by character keeps the '~' it writes from
// being escaped again.
std::string escapeKey(const std::string& k) {
  std::string out;
  for (char ch : k) {
    if (ch == '~')
      out += "~0";
    else if (ch == '/')
      out += "~1";
    else
      out += ch;
  }
  return out;
}

// The empty pointer means the document's root; "/" stands for it so that the message still shows a
// place.
std::string at(const std::string& ptr) { return ptr.empty() ? std::string("/") : ptr; }

Status fail(const std::string& ptr, const std::string& what) { return Error{at(ptr) + ": " + what}; }

using Node = JsonTree::Node;
using Kind = JsonTree::Kind;

Status typeError(const std::string& ptr, std::string_view expected, const Node& v) {
  return Error{at(ptr) + ": expected " + std::string(expected) + ", got " + JsonTree::kindName(v)};
}

// Does not check the kind: call it only on a node that fitsFloat has accepted.
float numberOf(const Node& n) { return n.kind == Kind::Int ? float(n.integer) : float(n.number); }
// The fast path of the codecs' rule: a number a float holds (every 64-bit whole number does).
bool fitsFloat(const Node& n) {
  // A value such as 1e39 is beyond the float range and fails here, which sends readVec3 to the
  // codec instead of converting it.
  return n.kind == Kind::Int || (n.kind == Kind::Float && std::abs(n.number) <= double(std::numeric_limits<float>::max()));
}

/// One load: builds objects, then fills fields once every id is known (references may point
/// forward), and removes what it built if anything fails.
class Session : public ReadContext {
 public:
  // Keeps references to the world and the tree, so both must live as long as the Session; the file
  // name is copied.
  Session(World& w, const JsonTree& tree, const std::string& file) : world_(w), tree_(tree), file_(file) {}

  // Without '#' the text is a prefab path and yields the template itself, not a copy. "#cam"
  // yields the object, and "#cam/Camera" the first live component of that type on it.
  Result<Object*> resolveRef(const std::string& text) override {
    if (text.empty()) return Error{"empty reference"};
    if (text[0] != '#') {
      auto p = AssetDatabase::prefab(text);
      if (!p) return Error{p.error()};
      return static_cast<Object*>(p.value());
    }
    std::string rest = text.substr(1);
    std::string type;
    // Cutting at the first '/' is unambiguous because build() refuses ids that contain one.
    if (size_t slash = rest.find('/'); slash != std::string::npos) {
      type = rest.substr(slash + 1);
      rest = rest.substr(0, slash);
    }
    // Holds only ids given in this file, and is complete only after the last build() call; that is
    // why fields wait for fill().
    auto it = ids_.find(rest);
    if (it == ids_.end())
      return Error{"dangling reference \"" + text + "\": no object with id \"" + rest + "\" in " + file_};
    if (type.empty()) return static_cast<Object*>(it->second);
    const TypeInfo* t = Registry::find(type);
    if (!t || !t->isInstance)
      return Error{"reference \"" + text + "\" names an unknown component type \"" + type + "\""};
    for (auto& c : it->second->components())
      if (!c->isDestroyed() && t->isInstance(c.get())) return static_cast<Object*>(c.get());
    return Error{"dangling reference \"" + text + "\": object \"" + rest + "\" has no " + type};
  }

  Result<std::shared_ptr<void>> loadAsset(const std::string& path, std::type_index type) override {
    return AssetDatabase::load(path, type);
  }

  // Sets `out` as soon as the object exists, so it can be non-null even when a later step returns
  // an error.
  Status build(const Node& o, const std::string& ptr, Transform* parent, GameObject*& out, int depth);
  Status readVec3(const Node& v, const std::string& ptr, Vec3& out);
  // `entry` is true for a component entry, whose "type" key names the component, and false for an
  // override, where "type" is an ordinary field.
  Status readFieldsOf(const TypeInfo& t, void* obj, const Node& v, const std::string& ptr, bool entry);
  Status readField(const TypeInfo& t, void* obj, const Node& m, const std::string& fp);
  Status fill();
  // Removes the newest first. Only top-level objects are listed, since children hang below them,
  // and the alive test passes over one that is already gone.
  void rollback() {
    for (auto it = created_.rbegin(); it != created_.rend(); ++it)
      if (Object::alive(it->id())) world_.destroyImmediate(**it);
    created_.clear();
  }

  // Not const, so that loadTree can move the table out once the load has succeeded.
  std::unordered_map<std::string, GameObject*>& ids() { return ids_; }

 private:
  // A component already added whose fields fill() still has to write. `json` points into the tree,
  // and `ptr` is kept for error messages.
  struct PendingComponent {
    Component* c;
    const TypeInfo* t;
    const Node* json;
    std::string ptr;
  };
  // The "overrides" object of one prefab instance, with the instance root its keys are resolved
  // against.
  struct PendingOverride {
    GameObject* root;
    const Node* json;
    std::string ptr;
  };

  Status addComponent(GameObject& go, const Node& e, const std::string& ptr);
  Status applyOverride(GameObject& root, const std::string& key, const Node& v, const std::string& ptr);

  World& world_;
  const JsonTree& tree_;
  std::string file_;
  std::unordered_map<std::string, GameObject*> ids_;
  // Ref instead of a bare pointer, so that rollback() can ask whether the object still exists
  // before touching it.
  std::vector<Ref<GameObject>> created_;
  std::vector<PendingComponent> comps_;
  std::vector<PendingOverride> overrides_;
  size_t objects_ = 0;  // objects this load has built or copied
};

Status Session::readVec3(const Node& v, const std::string& ptr, Vec3& out) {
  // Fast path that builds no Json value. A count of 3 guarantees that both sibling pointers are
  // non-null; any other shape or an out-of-range number falls through to the codec.
  if (v.kind == Kind::Array && v.count == 3) {
    const Node* a = tree_.firstChild(v);
    const Node* b = tree_.nextSibling(*a);
    const Node* c = tree_.nextSibling(*b);
    if (fitsFloat(*a) && fitsFloat(*b) && fitsFloat(*c)) {
      out = Vec3(numberOf(*a), numberOf(*b), numberOf(*c));
      return {};
    }
  }
  return Codec<Vec3>::read(tree_.toJson(v), out, *this, ptr);  // the codec's rule and message
}

// Stops at the first bad field. Fields written before it stay written, which does no harm because
// the failed load destroys the object.
Status Session::readFieldsOf(const TypeInfo& t, void* obj, const Node& v, const std::string& ptr, bool entry) {
  if (v.kind != Kind::Object) return typeError(ptr, "an object of fields", v);
  for (const Node* m = tree_.firstChild(v); m; m = tree_.nextSibling(*m)) {
    // "enabled" was already handled by addComponent or applyOverride, so it is not taken for an
    // unknown field.
    if (m->key == "enabled" || (entry && m->key == "type")) continue;
    std::string fp = ptr + "/" + escapeKey(std::string(m->key));
    // A type that has a field called "fields" keeps it as a plain field; for the others the key
    // opens a nested group whose keys all go straight to readField, with nothing skipped.
    if (m->key == "fields" && !t.field("fields")) {
      // Fields whose names the entry itself uses ("type", "enabled") are given here.
      if (m->kind != Kind::Object) return typeError(fp, "an object of fields", *m);
      for (const Node* f = tree_.firstChild(*m); f; f = tree_.nextSibling(*f))
        if (Status s = readField(t, obj, *f, fp + "/" + escapeKey(std::string(f->key))); !s) return s;
      continue;
    }
    if (Status s = readField(t, obj, *m, fp); !s) return s;
  }
  return {};
}

Status Session::readField(const TypeInfo& t, void* obj, const Node& m, const std::string& fp) {
  const FieldInfo* f = t.field(m.key);
  if (!f) {
    // Lists the type's field names in the message, so a misspelt key can be corrected from the
    // error alone.
    std::string known;
    for (auto& e : t.fields) known += (known.empty() ? "" : ", ") + e.name;
    return fail(fp, "unknown field \"" + std::string(m.key) + "\" of " + t.name +
                        (known.empty() ? " (it has no fields)" : " (fields: " + known + ")"));
  }
  // Only this one value is converted to Json. The Session goes along as the read context, so
  // references and assets inside the value resolve through it.
  return f->read(obj, tree_.toJson(m), *this, fp);
}

// Checks the whole entry before adding anything to the object, then queues the fields for fill().
Status Session::addComponent(GameObject& go, const Node& e, const std::string& ptr) {
  if (e.kind != Kind::Object) return typeError(ptr, "a component {\"type\": ..., fields}", e);
  const Node* ty = tree_.find(e, "type");
  if (!ty) return fail(ptr, "a component needs a \"type\"");
  if (ty->kind != Kind::String) return typeError(ptr + "/type", "a component type name", *ty);
  std::string name(ty->string);
  const TypeInfo* t = Registry::find(name);
  if (!t) return fail(ptr + "/type", "unknown component type \"" + name + "\"");
  if (!t->isComponent) return fail(ptr + "/type", "\"" + name + "\" is not a component type");
  // An entry for the Transform is refused, because build() writes it from the object's own keys.
  if (t->type == std::type_index(typeid(Transform)))
    return fail(ptr + "/type", "the Transform is set by the object's position, rotation and scale");
  if (!t->create) return fail(ptr + "/type", "\"" + name + "\" cannot be created (abstract type)");
  bool enabled = true;
  if (const Node* en = tree_.find(e, "enabled")) {
    if (en->kind != Kind::Bool) return typeError(ptr + "/enabled", "true or false", *en);
    enabled = en->boolean;
  }
  Component* c = go.addComponent(*t);
  // Done while the AwakeBatch is still open, so a disabled entry is already off when the batch
  // ends.
  if (!enabled) c->setEnabled(false);
  comps_.push_back({c, t, &e, ptr});
  return {};
}

// Collects and checks the keys, creates or copies the object, then sets its values, adds
// components and builds children. Overrides are only queued, and "active" comes last, with the
// subtree in place.
Status Session::build(const Node& o, const std::string& ptr, Transform* parent, GameObject*& out, int depth) {
  DepthGuard guard;
  // `depth` starts at 0 in each file, while tBuildDepth also counts builds still open around this
  // one. It is at least depth + 1, so 200 levels pass and the 201st is refused.
  if (depth > kMaxDepth || tBuildDepth > kMaxDepth)
    return fail(ptr, "objects nested deeper than " + std::to_string(kMaxDepth) + " levels (prefabs included)");
  if (++objects_ > kMaxObjects)
    return fail(ptr, "more than " + std::to_string(kMaxObjects) + " objects in one file (prefab copies included)");
  if (o.kind != Kind::Object) return typeError(ptr, "an object", o);
  const Node *id = nullptr, *name = nullptr, *tag = nullptr, *layer = nullptr, *active = nullptr, *position = nullptr,
             *rotation = nullptr, *scale = nullptr, *components = nullptr, *children = nullptr, *prefab = nullptr,
             *overrides = nullptr;
  // One pass gathers the keys, so their order in the file does not matter, and an unknown key
  // fails before an object is created.
  for (const Node* m = tree_.firstChild(o); m; m = tree_.nextSibling(*m)) {
    std::string_view k = m->key;
    if (k == "id")
      id = m;
    else if (k == "name")
      name = m;
    else if (k == "tag")
      tag = m;
    else if (k == "layer")
      layer = m;
    else if (k == "active")
      active = m;
    else if (k == "position")
      position = m;
    else if (k == "rotation")
      rotation = m;
    else if (k == "scale")
      scale = m;
    else if (k == "components")
      components = m;
    else if (k == "children")
      children = m;
    else if (k == "prefab")
      prefab = m;
    else if (k == "overrides")
      overrides = m;
    else
      return fail(ptr + "/" + escapeKey(std::string(k)), "unknown key \"" + std::string(k) + "\" of an object");
  }
  if (overrides && !prefab) return fail(ptr + "/overrides", "\"overrides\" needs a \"prefab\"");

  std::string idText;
  if (id) {
    if (id->kind == Kind::String)
      idText = std::string(id->string);
    else if (id->kind == Kind::Int)
      idText = std::to_string(id->integer);
    else
      return typeError(ptr + "/id", "an id (text or whole number)", *id);
    // Either character would make "#id/Type" ambiguous.
    if (idText.empty() || idText.find_first_of("/#") != std::string::npos)
      return fail(ptr + "/id", "an id must be non-empty and hold no '/' or '#'");
    // The number 7 and the text "7" both end up as "7" and so clash. Without this test the later
    // emplace would silently keep the first object.
    if (ids_.count(idText)) return fail(ptr + "/id", "duplicate id \"" + idText + "\"");
  }

  GameObject* go = nullptr;
  if (prefab) {
    if (prefab->kind != Kind::String) return typeError(ptr + "/prefab", "a prefab path", *prefab);
    auto tmpl = AssetDatabase::prefab(std::string(prefab->string));
    if (!tmpl) return fail(ptr + "/prefab", tmpl.error());
    // The copy brings its own levels and objects: they count against this file's bounds.
    const Transform& tt = tmpl.value()->transform();
    // tBuildDepth already includes the instance root, so only the levels below it are added: at
    // level 190 a prefab 10 levels tall passes (200) and one of 11 is refused (201).
    if (tBuildDepth + heightBelow(tt, kMaxDepth) > kMaxDepth)
      return fail(ptr + "/prefab", "objects nested deeper than " + std::to_string(kMaxDepth) +
                                       " levels with the prefab '" + std::string(prefab->string) + "'");
    // Less one because the instance root was counted on entry: a prefab of 5 objects adds 4 here.
    objects_ += countObjects(tt) - 1;
    if (objects_ > kMaxObjects)
      return fail(ptr + "/prefab", "more than " + std::to_string(kMaxObjects) + " objects with the prefab '" +
                                       std::string(prefab->string) + "'");
    go = world_.instantiate(*tmpl.value(), parent);
    if (!go) return fail(ptr + "/prefab", "the prefab could not be copied");
    // The copy starts out with the template's own name; a "name" key replaces it further down.
    go->name = tmpl.value()->name;
  } else {
    // A "name" of the wrong kind gets the default here and is reported below, once the object is
    // on record for rollback.
    go = &world_.create(name && name->kind == Kind::String ? std::string(name->string) : std::string("GameObject"),
                        parent);
  }
  // Recorded straight after creation, before any step that can fail, so that rollback() finds it.
  if (!parent) created_.push_back(go);
  out = go;
  if (!idText.empty()) ids_.emplace(std::move(idText), go);

  if (name) {
    if (name->kind != Kind::String) return typeError(ptr + "/name", "a string", *name);
    // An object made by create() was given this name already; only a prefab copy needs it set.
    if (prefab) go->name = std::string(name->string);
  }
  if (tag) {
    if (tag->kind != Kind::String) return typeError(ptr + "/tag", "a string", *tag);
    go->tag = std::string(tag->string);
  }
  if (layer) {
    if (layer->kind != Kind::Int || layer->integer < 0 || layer->integer > 31)
      return typeError(ptr + "/layer", "a layer number 0-31", *layer);
    go->layer = int(layer->integer);
  }
  Transform& tr = go->transform();
  if (position) {
    Vec3 v;
    if (Status s = readVec3(*position, ptr + "/position", v); !s) return s;
    tr.setLocalPosition(v);
  }
  if (rotation) {
    Vec3 e;
    // Replaces the vector message with one that tells the writer Euler degrees are expected.
    if (Status s = readVec3(*rotation, ptr + "/rotation", e); !s)
      return fail(ptr + "/rotation",
                  "expected a rotation in Euler degrees [x, y, z], got " + std::string(JsonTree::kindName(*rotation)));
    tr.setLocalRotation(euler(e));
  }
  if (scale) {
    Vec3 v;
    if (Status s = readVec3(*scale, ptr + "/scale", v); !s) return s;
    tr.setLocalScale(v);
  }
  if (components) {
    if (components->kind != Kind::Array) return typeError(ptr + "/components", "a list of components", *components);
    size_t i = 0;
    for (const Node* c = tree_.firstChild(*components); c; c = tree_.nextSibling(*c), ++i)
      if (Status s = addComponent(*go, *c, ptr + "/components/" + std::to_string(i)); !s) return s;
  }
  if (children) {
    if (children->kind != Kind::Array) return typeError(ptr + "/children", "a list of objects", *children);
    size_t i = 0;
    for (const Node* c = tree_.firstChild(*children); c; c = tree_.nextSibling(*c), ++i) {
      GameObject* child = nullptr;
      // The parent link attaches the child, so the returned pointer is not needed. For a prefab
      // instance these children join the copied ones.
      if (Status s = build(*c, ptr + "/children/" + std::to_string(i), &tr, child, depth + 1); !s) return s;
    }
  }
  if (overrides) {
    if (overrides->kind != Kind::Object)
      return typeError(ptr + "/overrides", "an object {\"Type\": {fields}}", *overrides);
    // Waits for fill() because an override may refer to an object that comes later in the file.
    overrides_.push_back({go, overrides, ptr + "/overrides"});
  }
  if (active) {
    if (active->kind != Kind::Bool) return typeError(ptr + "/active", "true or false", *active);
    go->setActive(active->boolean);
  }
  return {};
}

Status Session::applyOverride(GameObject& root, const std::string& key, const Node& v, const std::string& ptr) {
  std::string path, type = key;
  // Splits at the last '/': "Body/Turret/MeshRenderer" gives path "Body/Turret" and type
  // "MeshRenderer", while "EnemyScript" has no path and targets the instance root.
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
  if (v.kind != Kind::Object) return typeError(ptr, "an object of fields", v);
  // The key may name a base type. Taking the component's own type lets the override set fields
  // that only the derived type has; the named type serves when the registry has no entry for it.
  const TypeInfo* actual = Registry::of(*c);
  if (!actual) actual = t;
  if (const Node* en = tree_.find(v, "enabled")) {
    if (en->kind != Kind::Bool) return typeError(ptr + "/enabled", "true or false", *en);
    c->setEnabled(en->boolean);
  }
  return readFieldsOf(*actual, actual->fromComponent(c), v, ptr, false);
}

// Must run after all build() calls. Component entries come first and overrides second, so where
// both write the same field the override wins.
Status Session::fill() {
  for (auto& p : comps_)
    if (Status s = readFieldsOf(*p.t, p.t->fromComponent(p.c), *p.json, p.ptr, true); !s) return s;
  for (auto& o : overrides_)
    for (const Node* m = tree_.firstChild(*o.json); m; m = tree_.nextSibling(*m))
      if (Status s = applyOverride(*o.root, std::string(m->key), *m, o.ptr + "/" + escapeKey(std::string(m->key))); !s)
        return s;
  return {};
}

Status readSettings(const Json& v, SceneSettingsData& out, ReadContext& ctx) {
  // Read into a temporary, so `out` keeps its values if a field or a range check fails.
  SceneSettingsData tmp;
  if (Status s = readFields(recordType<SceneSettingsData>(), &tmp, v, ctx, "/settings"); !s) return s;
  // An empty list passes, since it means that no navigation mesh is wanted.
  for (size_t i = 0; i < tmp.navigation.layers.size(); ++i)
    if (tmp.navigation.layers[i] < 0 || tmp.navigation.layers[i] > 31)
      return fail("/settings/navigation/layers/" + std::to_string(i), "expected a layer number 0-31");
  if (tmp.navigation.agentRadius <= 0) return fail("/settings/navigation/agentRadius", "expected a radius above 0");
  if (tmp.navigation.agentHeight <= 0) return fail("/settings/navigation/agentHeight", "expected a height above 0");
  out = tmp;
  return {};
}

}  // namespace

Result<LoadedScene> SceneLoader::loadFile(World& world, const std::string& assetPath) {
  auto text = AssetDatabase::readText(assetPath);
  if (!text) return Error{text.error()};
  return loadText(world, text.value(), assetPath);
}

// The tree is a local here and lives until loadTree returns, which covers the Session's pointers
// into it.
Result<LoadedScene> SceneLoader::loadText(World& world, const std::string& text, const std::string& file) {
  auto tree = JsonTree::parse(text, file);
  if (!tree) return Error{tree.error()};
  return loadTree(world, tree.value(), file);
}

Result<LoadedScene> SceneLoader::loadJson(World& world, const Json& doc, const std::string& file) {
  return loadTree(world, JsonTree::fromJson(doc), file);
}

// Checks the document's outer shape and settings before creating anything, so the early returns
// need no rollback.
Result<LoadedScene> SceneLoader::loadTree(World& world, const JsonTree& tree, const std::string& file) {
  const Node& doc = tree.root();
  if (doc.kind != Kind::Object) return Error{file + ": /: expected a scene {\"name\", \"settings\", \"objects\"}"};
  const Node *name = nullptr, *settings = nullptr, *objects = nullptr;
  for (const Node* m = tree.firstChild(doc); m; m = tree.nextSibling(*m)) {
    if (m->key == "name")
      name = m;
    else if (m->key == "settings")
      settings = m;
    else if (m->key == "objects")
      objects = m;
    else
      return Error{file + ": /" + escapeKey(std::string(m->key)) + ": unknown key \"" + std::string(m->key) +
                   "\" of a scene"};
  }
  LoadedScene out;
  Session session(world, tree, file);
  if (name) {
    if (name->kind != Kind::String) return Error{file + ": " + typeError("/name", "a string", *name).error()};
    out.name = std::string(name->string);
  }
  if (settings)
    if (Status s = readSettings(tree.toJson(*settings), out.settings, session); !s)
      return Error{file + ": " + s.error()};
  if (objects && objects->kind != Kind::Array)
    return Error{file + ": " + typeError("/objects", "a list of objects", *objects).error()};
  // Refuses an oversized list by its count alone. Children and prefab copies are counted later, in
  // build().
  if (objects && objects->count > kMaxObjects)
    return Error{file + ": /objects: more than " + std::to_string(kMaxObjects) + " objects in one file"};
  Status status;
  {
    // Holds back waking until the scope closes, by which time fill() has set the fields.
    World::AwakeBatch batch(world);
    if (objects) {
      out.roots.reserve(objects->count);
      size_t i = 0;
      // A failed status ends the loop, so the first error is the one reported.
      for (const Node* o = tree.firstChild(*objects); o && status; o = tree.nextSibling(*o), ++i) {
        GameObject* go = nullptr;
        status = session.build(*o, "/objects/" + std::to_string(i), nullptr, go, 0);
        if (status) out.roots.push_back(go);
      }
    }
    if (status) status = session.fill();
    // Inside the batch on purpose: after the scope closes, half-filled objects would wake before
    // they were removed.
    if (!status) session.rollback();
  }
  if (!status) return Error{file + ": " + status.error()};
  out.ids = std::move(session.ids());
  return out;
}

Result<GameObject*> SceneLoader::loadObject(World& world, const Json& object, const std::string& file) {
  return loadObjectTree(world, JsonTree::fromJson(object), file);
}

Result<GameObject*> SceneLoader::loadObjectText(World& world, const std::string& text, const std::string& file) {
  auto tree = JsonTree::parse(text, file);
  if (!tree) return Error{tree.error()};
  return loadObjectTree(world, tree.value(), file);
}

// Same passes as loadTree, with the document itself as the object: its pointer is empty, so its
// keys are reported as "/name" and the like. The id table is dropped with the Session.
Result<GameObject*> SceneLoader::loadObjectTree(World& world, const JsonTree& tree, const std::string& file) {
  Session session(world, tree, file);
  GameObject* root = nullptr;
  Status status;
  {
    World::AwakeBatch batch(world);
    status = session.build(tree.root(), "", nullptr, root, 0);
    if (status) status = session.fill();
    // Leaves `root` pointing at a destroyed object, which is why the error return comes before it
    // is handed out.
    if (!status) session.rollback();
  }
  if (!status) return Error{file + ": " + status.error()};
  return root;
}

}  // namespace eng
