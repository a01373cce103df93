// The World's lookups: objects by name, path and tag, and components by type, with the tag
// and type indexes they read.
#include <algorithm>

#include "engine/core/world.h"

namespace eng {

// The returned pointers are a snapshot that owns nothing. Destroyed objects can still sit in
// objects_, so the full size is an upper bound for the reserve.
std::vector<GameObject*> World::liveObjects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (auto& o : objects_)
    if (!o->destroyed_) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> World::roots() const {
  std::vector<GameObject*> out;
  // Inactive roots are included, since only destruction and having a parent are checked.
  for (auto& o : objects_)
    if (!o->destroyed_ && !o->transform().parent()) out.push_back(o.get());
  return out;
}

// The first query for a type scans every object and keeps the result, even an empty one, so later
// queries depend on indexComponent to see new components. Callers still check for destroyed,
// disabled and inactive ones.
const std::vector<Component*>& World::typeIndex(std::type_index t, TypeTest test) const {
  auto it = typeIndex_.find(t);
  if (it != typeIndex_.end()) return it->second.comps;
  TypeEntry e{test, {}};
  for (auto& o : objects_)
    if (!o->destroyed_)
      for (auto& c : o->components_)
        if (!c->destroyed_ && test(c.get())) e.comps.push_back(c.get());
  return typeIndex_.emplace(t, std::move(e)).first->second.comps;
}

void World::indexComponent(Component* c) {
  // With no type queried yet there is nothing to update: a first query scans objects_ itself.
  if (typeIndex_.empty()) return;
  // A new component is the last of its object's: it goes after every indexed component of
  // objects created up to its own.
  uint64_t order = c->gameObject().creationOrder();
  auto after = [](uint64_t o, const Component* x) { return o < x->gameObject().creationOrder(); };
  for (auto& [type, entry] : typeIndex_)
    if (entry.test(c)) {
      auto& v = entry.comps;
      // An append keeps the order when the last entry's object is no newer than this one.
      // Otherwise, with entries from objects 1, 2 and 4, a component added to object 2 goes before
      // the entry of 4.
      if (v.empty() || v.back()->gameObject().creationOrder() <= order)
        v.push_back(c);
      else
        v.insert(std::upper_bound(v.begin(), v.end(), order, after), c);
    }
}

GameObject* World::find(std::string_view name) const {
  // A slash anywhere makes the name a path, so an object whose own name holds a slash is not
  // matched by the plain walk below.
  if (name.find('/') != std::string_view::npos) {
    std::string_view path = name;
    if (path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& o : objects_)
      if (!o->destroyed_ && !o->transform().parent() && o->name == first) {
        // For "a/b/c", slash is 1, first is "a" and the root's transform searches for "b/c". If
        // the target is absent or inactive, the loop goes on to the next root of the same name.
        Transform* t = o->transform().find(path.substr(slash + 1));
        if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
      }
    return nullptr;
  }
  for (auto& o : objects_)
    if (!o->destroyed_ && o->name == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
  if (tag != GameObject::kUntagged) {
    auto it = tagIndex_.find(tag);
    if (it == tagIndex_.end()) return nullptr;
    // The list holds inactive objects too, so switching an object on or off needs no index change.
    for (GameObject* o : it->second)
      if (!o->destroyed_ && o->activeInHierarchy()) return o;
    return nullptr;
  }
  for (auto& o : objects_)
    if (!o->destroyed_ && o->tag == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  if (tag != GameObject::kUntagged) {
    auto it = tagIndex_.find(tag);
    if (it != tagIndex_.end())
      for (GameObject* o : it->second)
        if (!o->destroyed_ && o->activeInHierarchy()) out.push_back(o);
    return out;
  }
  for (auto& o : objects_)
    if (!o->destroyed_ && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}

// Expects go.tag to hold the new text already. Removing the old entry first also keeps an object
// from being listed twice when both tags are equal.
void World::retagged(GameObject& go, std::string_view oldTag) {
  untag(go, oldTag);
  const std::string& tag = go.tag.str();
  if (tag == GameObject::kUntagged || go.destroyed_) return;
  auto it = tagIndex_.find(tag);
  if (it == tagIndex_.end()) it = tagIndex_.emplace(tag, std::vector<GameObject*>{}).first;
  auto& v = it->second;
  // Objects are retagged in any order, so the place is searched by order_: 5 goes between 2 and 9.
  v.insert(std::lower_bound(v.begin(), v.end(), &go,
                            [](const GameObject* a, const GameObject* b) { return a->order_ < b->order_; }),
           &go);
}

void World::untag(GameObject& go, std::string_view tag) {
  if (tag == GameObject::kUntagged) return;
  auto it = tagIndex_.find(tag);
  if (it == tagIndex_.end()) return;
  auto& v = it->second;
  // std::remove keeps the others in order, which the binary search in retagged needs.
  v.erase(std::remove(v.begin(), v.end(), &go), v.end());
  if (v.empty()) tagIndex_.erase(it);
}

}  // namespace eng
