// A named object in a World (or in a prefab's container World) that holds components. Its
// Transform is always the first component.
#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/small_list.h"
#include "engine/core/transform.h"
#include "engine/core/type_cast.h"

namespace eng {

struct TypeInfo;

/// Scene object: name, tag, layer, active switch, components.
class GameObject : public Object {
  // The small fields first, where they fill Object's tail (there are thousands of objects).
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool componentsWatched_ = false;

 public:
  /// The tag text. Reads and compares like a string; setting it keeps the World's tag
  /// lookups up to date.
  class Tag {
   public:
    explicit Tag(GameObject& owner) : owner_(owner), text_(untagged()) {}
    Tag(const Tag&) = delete;
    Tag& operator=(const Tag& other) { return *this = *other.text_; }
    Tag& operator=(std::string text);
    const std::string& str() const { return *text_; }
    operator const std::string&() const { return *text_; }
    operator std::string_view() const { return *text_; }
    bool empty() const { return text_->empty(); }
    bool operator==(std::string_view t) const { return *text_ == t; }
    bool operator==(const Tag& t) const { return text_ == t.text_; }

   private:
    // Tags are few and shared by many objects: each text is kept once for the whole run.
    static const std::string* untagged();
    static const std::string* intern(std::string_view text);
    GameObject& owner_;
    const std::string* text_;
  };

  explicit GameObject(World* world, std::string name = "GameObject");
  ~GameObject() override;

  int layer = 0;  ///< 0-31
  std::string name;
  Tag tag{*this};  ///< free text; "Untagged" by default

  World& world() const { return *world_; }
  Transform& transform() const { return *transform_; }

  bool activeSelf() const { return activeSelf_; }
  /// Active itself and every ancestor too (kept up to date as objects switch and move).
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Deactivating runs onDisable and ends sequences and invokes below; activating runs
  /// awake (first time) and onEnable, and start before the next update.
  void setActive(bool active);
  bool compareTag(std::string_view t) const { return tag == t; }
  static constexpr std::string_view kUntagged = "Untagged";
  bool isDestroyed() const { return destroyed_; }

  /// Asks to be told when this object gains or loses a component: from then on each such
  /// change adds one to watchedComponentChanges() (for caches that read component lists).
  void watchComponents() { componentsWatched_ = true; }
  /// Components added to or removed from watched objects so far in the process.
  static uint64_t watchedComponentChanges() { return watchedChanges_; }

  template <class T>
  T* addComponent() {
    auto c = Component::create<T>();
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }
  /// Adds a component of a registered type; nullptr if it cannot be created. A Transform is
  /// never added twice: asking for one returns the existing one.
  Component* addComponent(const TypeInfo& type);
  /// Adds an already created component.
  Component* attach(std::unique_ptr<Component> c);

  template <class T>
  T* get() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = fastCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getAll() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = fastCast<T>(c.get())) out.push_back(t);
    return out;
  }
  /// First T on this object or a descendant (depth first); inactive ones only if asked.
  template <class T>
  T* getInChildren(bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy())
      if (auto* t = get<T>()) return t;
    for (Transform* ch : transform_->children())
      if (auto* t = ch->gameObject().getInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getAllInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive);
    return out;
  }
  /// First T on this object or an ancestor.
  template <class T>
  T* getInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
      if (auto* c = t->gameObject().get<T>()) return c;
    return nullptr;
  }
  /// Component by registered type name ("Rigidbody"), or nullptr.
  Component* getByTypeName(std::string_view typeName) const;

  using ComponentList = SmallList<std::unique_ptr<Component>, 3>;
  const ComponentList& components() const { return components_; }
  /// Creation order in its World.
  uint64_t creationOrder() const { return order_; }

 private:
  friend class World;
  friend class Component;
  friend class Transform;
  void hierarchyActiveChanged(bool wasActive);
  // Recomputes activeInHierarchy_ here and below after a switch or a move; components that
  // come alive go back on the World's dispatch lists.
  void refreshActive();
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (includeInactive || activeInHierarchy())
      for (auto& c : components_)
        if (!c->destroyed_)
          if (auto* t = fastCast<T>(c.get())) out.push_back(t);
    for (Transform* ch : transform_->children()) ch->gameObject().collectInChildren(out, includeInactive);
  }

  static inline uint64_t watchedChanges_ = 0;
  void componentsChanged() {
    if (componentsWatched_) ++watchedChanges_;
  }
  World* world_;
  Transform* transform_ = nullptr;
  ComponentList components_;
  uint64_t order_ = 0;
};

}  // namespace eng
