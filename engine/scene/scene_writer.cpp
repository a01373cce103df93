/*
 * Turns live objects into JSON and JSON into text. A WriteSession works in two passes: number()
 * walks the trees and gives the objects their ids, then object() and component() build the
 * documents, with the session passed to writeFields() so that references come back through
 * refText(). Because the ids exist before any field is written, a reference may point at an object
 * that comes later in the output. Scene and prefab documents count ids from 1, while the dumps
 * keep engine ids.
 */
#include "engine/scene/scene_writer.h"

#include <cstdio>
#include <fstream>
#include <unordered_map>

#include "engine/core/file_io.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect_json.h"
#include "engine/core/transform.h"
#include "engine/scene/asset_database.h"

namespace eng {
namespace {

// Returns a reference, so the fallback is a static string; a local one would be gone by the time
// the caller reads it.
const std::string& typeName(const Component& c) {
  static const std::string unknown = "?";
  const TypeInfo* t = Registry::of(c);
  return t ? t->name : unknown;
}

/// Gives every written object an id and turns references into text.
class WriteSession : public WriteContext {
 public:
  explicit WriteSession(bool engineIds) : engineIds_(engineIds) {}

  void number(const GameObject& go) {
    // The size is taken before the new entry goes in, so the first object gets 1. The walk is
    // depth-first: a root is 1, its first child 2, that child's child 3 and the root's second
    // child 4.
    ids_[&go] = engineIds_ ? Json(go.id()) : Json(ids_.size() + 1);
    // Destroyed children get no id, and object() skips them too. The two walks must agree, or a
    // reference could name an id that no written object carries.
    for (Transform* ch : go.transform().children())
      if (!ch->gameObject().isDestroyed()) number(ch->gameObject());
  }

  Json refText(const Object* o) override {
    if (!o) return nullptr;
    const GameObject* go = dynamic_cast<const GameObject*>(o);
    const Component* comp = nullptr;
    if (!go) {
      comp = dynamic_cast<const Component*>(o);
      if (!comp) return nullptr;
      go = &comp->gameObject();
      if (comp == &go->transform()) comp = nullptr;  // a Transform reference reads back from "#id"
    }
    std::string base;
    // A component with type name Door on object 3 gives "#3/Door"; the object itself, or its
    // Transform, gives "#3".
    if (auto it = ids_.find(go); it != ids_.end()) {
      base = "#" + it->second.dump();
    } else if (engineIds_) {
      base = "#" + std::to_string(go->id());
    } else {
      std::string path = AssetDatabase::prefabPath(go);
      // A path can only stand for the prefab's root object, so a reference to one of its other
      // components becomes null.
      if (path.empty() || comp) return nullptr;
      return path;
    }
    return comp ? Json(base + "/" + typeName(*comp)) : Json(base);
  }

  Json component(const Component& c) {
    Json out = Json::object();
    const TypeInfo* t = Registry::of(c);
    out["type"] = typeName(c);
    if (!c.enabled()) out["enabled"] = false;
    if (!t) return out;
    // The cast is needed because fromComponent() takes a non-const pointer.
    Json fields = writeFields(*t, t->fromComponent(const_cast<Component*>(&c)), *this);
    Json nested = Json::object();
    for (auto& [k, v] : fields.items()) {
      // A described "enabled" that mirrors the switch is already said by the entry's own key.
      if (k == "enabled" && v.is_boolean() && v.get<bool>() == c.enabled()) continue;
      // These names are keys of the entry itself. A field called "type" with the value "fire" is
      // written as "fields": {"type": "fire"}, so it can't overwrite the component's type name.
      if (k == "type" || k == "enabled" || k == "fields")
        nested[k] = v;
      else
        out[k] = v;
    }
    if (!nested.empty()) out["fields"] = std::move(nested);
    return out;
  }

  Json object(const GameObject& go, bool children) {
    Json o = Json::object();
    o["id"] = ids_.count(&go) ? ids_[&go] : Json(go.id());
    o["name"] = go.name;
    // Values equal to the defaults tested here are left out. The comparisons are exact, so a scale
    // of 1.0001 is written.
    if (go.tag != "Untagged") o["tag"] = go.tag;
    if (go.layer != 0) o["layer"] = go.layer;
    if (!go.activeSelf()) o["active"] = false;
    const Transform& t = go.transform();
    if (t.localPosition() != Vec3(0)) o["position"] = toJson(t.localPosition(), *this);
    if (!(t.localRotation() == Quat(1, 0, 0, 0))) o["rotation"] = toJson(t.localRotation(), *this);
    if (t.localScale() != Vec3(1)) o["scale"] = toJson(t.localScale(), *this);
    Json comps = Json::array();
    for (auto& c : go.components()) {
      // The Transform has no entry of its own, since its values are already in the object's
      // position, rotation and scale.
      if (c.get() == &t || c->isDestroyed()) continue;
      // Types reflection does not know cannot be read back; tools still see them in dumps.
      if (!Registry::of(*c) && !engineIds_) continue;
      comps.push_back(component(*c));
    }
    // Written even when empty, unlike "children".
    o["components"] = std::move(comps);
    if (children) {
      Json kids = Json::array();
      for (Transform* ch : t.children())
        if (!ch->gameObject().isDestroyed()) kids.push_back(object(ch->gameObject(), true));
      if (!kids.empty()) o["children"] = std::move(kids);
    }
    return o;
  }

 private:
  bool engineIds_;
  std::unordered_map<const GameObject*, Json> ids_;
};

}  // namespace

Json SceneWriter::writeObjects(const std::vector<GameObject*>& roots) {
  WriteSession s(false);
  // All roots are numbered before the first is written, so a field in the first tree can refer to
  // an object in the last.
  for (GameObject* r : roots) s.number(*r);
  Json out = Json::array();
  for (GameObject* r : roots) out.push_back(s.object(*r, true));
  return out;
}

Json SceneWriter::write(const World& world, const std::string& name, const SceneSettingsData& settings) {
  Json doc = Json::object();
  doc["name"] = name;
  // Settings use the base context: the session and its ids exist only inside writeObjects().
  WriteContext plain;
  doc["settings"] = writeFields(recordType<SceneSettingsData>(), &settings, plain);
  doc["objects"] = writeObjects(world.roots());
  return doc;
}

Json SceneWriter::writeObject(const GameObject& root) { return writeObjects({const_cast<GameObject*>(&root)}).at(0); }

namespace {
void appendText(const Json& j, int indent, std::string& out) {
  // Invalid UTF-8 is replaced instead of making dump() throw, and valid non-ASCII characters stay
  // as they are.
  auto scalar = [](const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); };
  const std::string inner(size_t(indent + 2), ' ');
  if (j.is_object() && !j.empty()) {
    out += "{\n";
    bool first = true;
    for (auto& [k, v] : j.items()) {
      out += first ? "" : ",\n";
      first = false;
      out += inner + scalar(Json(k)) + ": ";
      appendText(v, indent + 2, out);
    }
    out += "\n" + std::string(size_t(indent), ' ') + "}";
  } else if (j.is_array() && !j.empty()) {
    // A vector, a colour or a list of numbers reads best on one line: [0, 1.5, -2].
    bool numbers = true;
    // One element that isn't a number puts the whole list in the multi-line form.
    for (auto& v : j) numbers = numbers && v.is_number();
    if (numbers) {
      out += "[";
      for (size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + scalar(j[i]);
      out += "]";
      return;
    }
    out += "[\n";
    for (size_t i = 0; i < j.size(); ++i) {
      out += (i ? ",\n" : "") + inner;
      appendText(j[i], indent + 2, out);
    }
    out += "\n" + std::string(size_t(indent), ' ') + "]";
  } else {
    // Empty objects and arrays end here too and come out as {} and [].
    out += scalar(j);
  }
}
}  // namespace

std::string SceneWriter::text(const Json& doc) {
  std::string out;
  appendText(doc, 0, out);
  return out + "\n";
}

Status SceneWriter::save(const Json& doc, const std::string& filePath) {
  return writeFileAtomically(filePath, text(doc));
}

Json dumpObject(const GameObject& go, bool children) {
  WriteSession s(true);
  s.number(go);
  return s.object(go, children);
}

Json dumpComponent(const Component& c) {
  // No number() call is needed: with engine ids, refText() falls back to the id of the object
  // itself.
  WriteSession s(true);
  return s.component(c);
}

}  // namespace eng
