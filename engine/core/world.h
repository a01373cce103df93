// The World owns a scene's objects and runs the frame: input, fixed steps with physics,
// updates, invokes and sequences, animation, late updates, the overlay pass and the end of
// frame (pending destroys, then a pending scene load). Engine modules (physics, animation,
// audio, UI, scene loading) attach to it as WorldModules and are called at their steps.
//
// Changes during a walk: a component added (or an object created or activated) while the
// World walks a callback list wakes at once (awake, onEnable) but joins the lists at the
// next walk of the frame; its start runs before that walk. So a component added in update
// gets its first lateUpdate in that frame and its first update in the next one. Destroys
// wait for the end of the frame; destroyImmediate ends the object at once (its Refs read
// null) and frees the memory at the end of the frame.
//
// What a frame costs is what the live components cost: each callback walks only components
// that override it (known from the class when it is made) and are enabled on an active
// object (activeInHierarchy() is a kept flag); a switched-off one leaves the walk and comes
// back in its place. Tag lookups (findWithTag, findAllWithTag) read an index the tag keeps up
// to date; findObject(s)OfType read a per-type index. Per-frame game code keeps what it finds
// (handles) rather than searching every frame. "Is this component a T" goes through
// eng::fastCast (type_cast.h). A World finds its modules (Physics::of, input()) by a small
// number per module class, not by a hash of the type. Its Random draws from
// eng::MersenneTwister (mersenne_twister.h).
//
// Memory per object stays small because scenes hold thousands: objects and components come
// from eng::SmallPool (small_pool.h; off under the address sanitizer), an object's first
// three components sit inside it (SmallList), tags are stored once per text, leaf transforms
// have no child list, and the id table is one word per object (a free slot holds its next
// generation).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/sequence.h"
#include "engine/core/time.h"

namespace eng {

class Input;

namespace detail {
/// A small number per module class, handed out on the first use of the class in the
/// process, so that a World finds its modules by index rather than by hashing a type name.
size_t nextModuleSlot();
template <class M>
size_t moduleSlot() {
  static const size_t slot = nextModuleSlot();
  return slot;
}
}  // namespace detail

/// An engine service attached to one World and called at fixed points of the frame.
class WorldModule {
 public:
  virtual ~WorldModule() = default;
  virtual void onFrameStart() {}             ///< after input sampling
  virtual void onFixedStep(float /*dt*/) {}  ///< after every fixedUpdate of one fixed step
  virtual void onUpdate() {}                 ///< after every update
  virtual void onAnimate() {}                ///< step 5: animators advance
  virtual void onLateUpdate() {}             ///< after every lateUpdate
  virtual void onBeginGUI() {}               ///< before every onGUI
  virtual void onEndGUI() {}                 ///< after every onGUI
  virtual void onEndOfFrame() {}             ///< after pending destroys (scene loads run here)
  /// Lower numbers are called first at each step.
  virtual int order() const { return 0; }
};

/// A scene's objects and its frame loop.
class World {
 public:
  /// A World that runs callbacks; a container World (for prefab templates) never does.
  explicit World(uint32_t seed = 12345, bool container = false);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- objects ----
  GameObject& create(std::string name = "GameObject", Transform* parent = nullptr);
  /// Deep copy of `tmpl` (from this or another World); the root is named name + "(Clone)".
  GameObject* instantiate(const GameObject& tmpl);
  GameObject* instantiate(const GameObject& tmpl, Vec3 position, Quat rotation);
  GameObject* instantiate(const GameObject& tmpl, Transform* parent);
  /// Destroys at the end of this frame, or after `delay` seconds of game time. While a
  /// destroy is pending, later requests for the same object do not move it.
  void destroy(GameObject& go, float delay = 0);
  void destroy(Component& c, float delay = 0);
  void destroyImmediate(GameObject& go);
  void destroyImmediate(Component& c);
  /// Destroys every object now (scene unload): onDisable and onDestroy run.
  void clear();

  /// First active object with this name, or a path of names from a root ("a/b").
  GameObject* find(std::string_view name) const;
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  template <class T>
  T* findObjectOfType() const {
    for (Component* c : typeIndex(typeid(T), &isA<T>))
      if (!c->isDestroyed() && c->enabled() && c->gameObject().activeInHierarchy()) return fastCast<T>(c);
    return nullptr;
  }
  template <class T>
  std::vector<T*> findObjectsOfType() const {
    std::vector<T*> out;
    for (Component* c : typeIndex(typeid(T), &isA<T>))
      if (!c->isDestroyed() && c->enabled() && c->gameObject().activeInHierarchy()) out.push_back(fastCast<T>(c));
    return out;
  }
  /// Every object not yet destroyed, in creation order (inactive ones included).
  std::vector<GameObject*> liveObjects() const;
  /// Objects without a parent, in creation order.
  std::vector<GameObject*> roots() const;
  size_t objectCount() const { return objects_.size(); }
  bool isContainer() const { return container_; }

  // ---- frame ----
  /// One frame of the headless frame time.
  void step() { step(frameTime_); }
  /// One frame of `realDt` seconds of real time.
  void step(float realDt);
  /// Steps `n` frames.
  void stepFrames(int n);
  /// Steps frames until `seconds` of real time have passed.
  void stepSeconds(float seconds);
  void setFrameTime(float dt) { frameTime_ = dt; }
  float frameTime() const { return frameTime_; }

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  /// The player's input for this World: the Input module (engine/input), made on first use.
  /// Defined in engine/input/input.cpp; include engine/input/input.h to use it.
  Input& input();

  // ---- modules ----
  template <class M>
  M& module() {
    if (auto* m = findModule<M>()) return *m;
    auto m = std::make_unique<M>(*this);
    M* raw = m.get();
    addModule(detail::moduleSlot<M>(), std::move(m));
    return *raw;
  }
  template <class M>
  M* findModule() const {
    size_t slot = detail::moduleSlot<M>();
    return slot < moduleSlots_.size() ? static_cast<M*>(moduleSlots_[slot]) : nullptr;
  }

  /// While a batch is open, components added to active objects wait for awake and onEnable
  /// until the batch closes (scene loading and instantiate fill fields first).
  class AwakeBatch {
   public:
    explicit AwakeBatch(World& w) : w_(w) { w_.batchDepth_++; }
    ~AwakeBatch() { w_.endBatch(); }
    AwakeBatch(const AwakeBatch&) = delete;
    AwakeBatch& operator=(const AwakeBatch&) = delete;

   private:
    World& w_;
  };

  // ---- sequences and invokes (used through Behaviour) ----
  SequenceHandle startSequence(Behaviour& owner, Sequence s);
  void stopSequences(const Behaviour& owner);
  void stopSequence(uint64_t id);
  bool sequenceRunning(uint64_t id) const;
  size_t runningSequenceCount() const;
  void addInvoke(Behaviour& owner, std::function<void()> fn, float delay, float every, bool repeating,
                 std::string name);
  void cancelInvokes(const Behaviour& owner, const std::string* name = nullptr);
  bool isInvoking(const Behaviour& owner, const std::string* name) const;

  /// The World whose frame is running now (for awaitables and static helpers).
  static World* current();

 private:
  friend class GameObject;
  friend class Component;
  friend struct detail::TimeAwait;
  friend struct detail::FrameAwait;

  struct RunningSequence {
    uint64_t id;
    ObjectId owner;
    Sequence::Handle handle;
    bool done = false;
  };
  struct PendingInvoke {
    ObjectId owner;
    std::string name;
    std::function<void()> fn;
    double due;
    double every;
    bool repeating;
    bool cancelled = false;
  };

  void addModule(size_t slot, std::unique_ptr<WorldModule> m);
  // Per-type index for findObject(s)OfType: every component (of objects not destroyed) that
  // is a T, in object creation order and then component order; activity and `enabled` are
  // checked at each query. Made on the first query for a type, kept up to date as components
  // are added, and cleared of destroyed components before they are freed.
  using TypeTest = bool (*)(const Component*);
  template <class T>
  static bool isA(const Component* c) {
    return fastCast<T>(c) != nullptr;
  }
  struct TypeEntry {
    TypeTest test;
    std::vector<Component*> comps;
  };
  const std::vector<Component*>& typeIndex(std::type_index t, TypeTest test) const;
  void indexComponent(Component* c);
  void registerComponent(Component* c);
  // Puts a component that came alive (enabled, or its object switched on) back on the
  // dispatch lists it left.
  void relist(Component* c);
  // Tag lookups: every object not destroyed whose tag is not "Untagged", by tag, in
  // creation order; "Untagged" is looked up by a walk over all objects.
  void retagged(GameObject& go, std::string_view oldTag);
  void untag(GameObject& go, std::string_view tag);
  // Creation order, then place on the object: the order of the dispatch lists.
  static bool earlier(const Component* a, const Component* b) { return a->order_ < b->order_; }
  struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::vector<GameObject*>, StringHash, std::equal_to<>> tagIndex_;
  void componentAwakeAndEnable(Component* c);
  void endBatch();
  void mergePending();
  void runStarts();
  template <class F>
  void each(Callback cb, F&& f);
  void runInvokes();
  void runSequences();
  void resume(RunningSequence& s);
  RunningSequence* findSequence(uint64_t id);
  void reapSequences();
  void processDestroys(bool all);
  void destroyNow(GameObject& go);
  void destroyComponentNow(Component& c);
  void collect(GameObject& go, std::vector<GameObject*>& out);
  void objectActivated(GameObject& go);
  void objectDeactivating(GameObject& go);
  void freeDestroyed();
  double gameTime() const { return gameTime_; }

  bool container_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  // One dispatch list per callback the World walks (fixedUpdate, update, lateUpdate, onGUI),
  // in creation order. A component leaves a list once it is seen not to override that
  // callback, and while it is switched off (disabled, or its object inactive), so a walk
  // costs what the live components cost; it comes back in its place when it is live again.
  static constexpr int kWalks = 4;
  std::vector<Component*> lists_[kWalks];
  std::vector<Component*> pending_;  // added or come alive since the last merge
  // The walk in progress: a component that comes alive during it joins it in its place, as
  // if it had stayed on the list.
  struct Walk {
    int slot = -1;
    size_t index = 0;
    size_t end = 0;
  };
  Walk walk_;
  std::vector<ObjectId> startQueue_;
  std::vector<ObjectId> awakeQueue_;
  int batchDepth_ = 0;
  uint64_t nextOrder_ = 1;

  struct PendingDestroy {
    ObjectId id;
    double due;
  };
  std::vector<PendingDestroy> destroys_;  ///< one per object whose destroyPending_ is set
  std::vector<GameObject*> deadObjects_;
  std::vector<std::unique_ptr<Component>> deadComponents_;

  std::vector<RunningSequence> sequences_;
  uint64_t nextSequence_ = 1;
  int resumeDepth_ = 0;
  int destroyDepth_ = 0;  // inside destroy callbacks: frees wait
  bool walking_ = false;  // inside a frame's callbacks: frees wait for the end of frame
  std::vector<PendingInvoke> invokes_;

  std::vector<std::unique_ptr<WorldModule>> modules_;
  std::vector<WorldModule*> moduleOrder_;
  std::vector<WorldModule*> moduleSlots_;  ///< by detail::moduleSlot of the module's class
  mutable std::unordered_map<std::type_index, TypeEntry> typeIndex_;

  Time time_;
  double gameTime_ = 0, unscaledTime_ = 0, fixedTime_ = 0, accumulator_ = 0;
  float frameTime_ = 1.f / 60.f;
  Random random_;
};

}  // namespace eng
