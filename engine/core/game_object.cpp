/*
 * Keeps an object's components, tag and active state, and tells its World when they change. Each
 * object caches whether it and all its ancestors are active; refreshActive updates that cache down
 * the tree before the World runs callbacks. Tags are pointers into one shared set of texts.
 */
#include "engine/core/game_object.h"

#include <string_view>
#include <unordered_set>

#include "engine/core/assert.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace eng {
namespace {
struct TextHash {
  using is_transparent = void;
  // Hashing by view lets intern look up a text without building a string first.
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
}  // namespace

GameObject::GameObject(World* world, std::string n) : name(std::move(n)), world_(world) {
  auto t = Component::create<Transform>();  // never listed for the per-frame walks
  transform_ = t.get();
  // The Transform is linked by hand instead of through attach, so it is not registered with the
  // World here.
  t->gameObject_ = this;
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

const std::string* GameObject::Tag::intern(std::string_view text) {
  // Never destroyed: objects freed while the process exits still read their tags.
  static auto* texts = new std::unordered_set<std::string, TextHash, std::equal_to<>>;
  // Elements of an unordered_set keep their address when it grows, so the returned pointers stay
  // valid and equal tags share one pointer.
  auto it = texts->find(text);
  if (it == texts->end()) it = texts->emplace(text).first;
  return &*it;
}

const std::string* GameObject::Tag::untagged() {
  static const std::string* u = intern(kUntagged);
  return u;
}

GameObject::Tag& GameObject::Tag::operator=(std::string text) {
  const std::string* now = intern(text);
  if (now == text_) return *this;
  const std::string* old = std::exchange(text_, now);
  // The tag already reads as the new text here, so the old one is passed along.
  if (owner_.world_) owner_.world_->retagged(owner_, *old);
  return *this;
}

void GameObject::refreshActive() {
  const Transform* p = transform_->parent();
  bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
  // If the result is unchanged, nothing below can change either, and the walk stops.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (now && world_)
    for (auto& c : components_) world_->relist(c.get());
  for (Transform* ch : transform_->children()) ch->gameObject().refreshActive();
}

void GameObject::setActive(bool active) {
  if (active == activeSelf_ || destroyed_) return;
  if (!active) {
    // Switched off first, so onDisable already reads the object as inactive.
    bool was = activeInHierarchy();
    activeSelf_ = false;
    refreshActive();
    if (was && world_) world_->objectDeactivating(*this);
  } else {
    activeSelf_ = true;
    refreshActive();
    if (activeInHierarchy() && world_) world_->objectActivated(*this);
  }
}

void GameObject::hierarchyActiveChanged(bool wasActive) {
  // An object that is switched off itself was inactive before and after its ancestors changed.
  if (!world_ || destroyed_ || !activeSelf_) return;
  bool now = activeInHierarchy();
  if (wasActive && !now)
    world_->objectDeactivating(*this);
  else if (!wasActive && now)
    world_->objectActivated(*this);
}

Component* GameObject::addComponent(const TypeInfo& type) {
  // Every object has exactly one Transform; asking for another gives that one.
  if (type.type == std::type_index(typeid(Transform))) return transform_;
  if (!type.create) return nullptr;
  return attach(type.create());
}

Component* GameObject::attach(std::unique_ptr<Component> c) {
  ENG_ASSERT(c && !c->gameObject_, "GameObject: a component attached twice");
  Component* raw = c.get();
  raw->gameObject_ = this;
  // Object order sits above the low 16 bits, which hold the component's position: object 3,
  // position 1 gives 3 * 65536 + 1 = 196609.
  raw->order_ = (order_ << 16) | uint64_t(components_.size() & 0xffff);
  components_.push_back(std::move(c));
  componentsChanged();
  if (world_) world_->registerComponent(raw);
  return raw;
}

Component* GameObject::getByTypeName(std::string_view typeName) const {
  const TypeInfo* t = Registry::find(typeName);
  if (!t || !t->isInstance) return nullptr;
  for (auto& c : components_)
    if (!c->destroyed_ && t->isInstance(c.get())) return c.get();
  return nullptr;
}

}  // namespace eng
