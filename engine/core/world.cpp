/*
 * Keeps the objects of a World and drives them through creation, copying, waking, frames and
 * destruction. A new component is queued in `pending_`, woken at once or at the end of a batch,
 * then started and walked through per-callback lists sorted by `order_`. Destruction has two
 * halves: callbacks run and flags are set first, and memory goes later in freeDestroyed, once no
 * walk, resumed sequence or other destruction is in progress. Callbacks may create, disable or
 * destroy things on the way, so queues and child lists are copied before they run. A container
 * World holds objects but neither wakes nor steps them.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world_internal.h"

namespace eng {

using detail::CurrentWorld;
using detail::kTimeEps;

World*& detail::currentWorldSlot() {
  static World* current = nullptr;
  return current;
}

World* World::current() { return detail::currentWorldSlot(); }

World::World(uint32_t seed, bool container) : container_(container), random_(seed) {}

// The order matters: coroutine frames go while the objects they refer to still exist, lists of raw
// pointers are emptied before the objects they point into, and modules go last, so they are still
// there when component destructors run.
World::~World() {
  for (auto& s : sequences_)
    if (s.handle) s.handle.destroy();
  sequences_.clear();
  invokes_.clear();
  // Objects go without callbacks: the World itself is going away.
  for (auto& l : lists_) l.clear();
  pending_.clear();
  typeIndex_.clear();
  tagIndex_.clear();
  objects_.clear();
  deadComponents_.clear();
  modules_.clear();
}

size_t detail::nextModuleSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

void World::addModule(size_t slot, std::unique_ptr<WorldModule> m) {
  if (slot >= moduleSlots_.size()) moduleSlots_.resize(slot + 1, nullptr);
  moduleSlots_[slot] = m.get();
  moduleOrder_.push_back(m.get());
  std::stable_sort(moduleOrder_.begin(), moduleOrder_.end(),
                   [](WorldModule* a, WorldModule* b) { return a->order() < b->order(); });
  modules_.push_back(std::move(m));
}

// ---- objects ---------------------------------------------------------------------------------

GameObject& World::create(std::string name, Transform* parent) {
  auto go = std::make_unique<GameObject>(this, std::move(name));
  GameObject* raw = go.get();
  raw->order_ = nextOrder_++;
  // The shift leaves room for an object's other components between its transform and the next
  // object's: object 3 has its transform at 196608 and object 4 at 262144.
  raw->transform_->order_ = raw->order_ << 16;
  objects_.push_back(std::move(go));
  if (parent) raw->transform_->setParent(parent, false);
  registerComponent(raw->transform_);
  return *raw;
}

// In a batch only the id is noted and endBatch does the waking. Outside one, a component on an
// inactive object is not woken here; objectActivated does that once the object comes alive.
void World::registerComponent(Component* c) {
  indexComponent(c);
  if (container_) return;
  c->queued_ = true;
  pending_.push_back(c);
  if (batchDepth_ > 0) {
    awakeQueue_.push_back(c->id());
    return;
  }
  if (c->gameObject().activeInHierarchy()) componentAwakeAndEnable(c);
}

void World::componentAwakeAndEnable(Component* c) {
  if (c->destroyed_ || !c->gameObject().activeInHierarchy()) return;
  if (!c->awoken_) {
    c->awoken_ = true;
    c->awake();
  }
  // Checked afresh, because awake may have disabled or destroyed the component or switched its
  // object off. `enabledCalled_` keeps onEnable and onDisable in pairs, and a component that has
  // not started yet is queued for runStarts whenever it is enabled.
  if (c->enabled_ && !c->enabledCalled_ && !c->destroyed_ && c->gameObject().activeInHierarchy()) {
    c->enabledCalled_ = true;
    c->onEnable();
    if (!c->started_) startQueue_.push_back(c->id());
  }
}

void World::endBatch() {
  if (--batchDepth_ > 0) return;
  std::vector<ObjectId> q;
  q.swap(awakeQueue_);
  // Awake for all first, then onEnable, as a freshly loaded scene expects.
  std::vector<Component*> live;
  for (ObjectId id : q)
    if (auto* c = fastCast<Component>(Object::lookup(id))) live.push_back(c);
  for (Component* c : live)
    if (Object::alive(c->id()) && !c->destroyed_ && !c->awoken_ && c->gameObject().activeInHierarchy()) {
      c->awoken_ = true;
      c->awake();
    }
  for (Component* c : live)
    if (Object::alive(c->id())) componentAwakeAndEnable(c);
}

void World::objectActivated(GameObject& go) {
  if (container_) return;
  std::vector<GameObject*> list;
  // Only the part of the hierarchy that became active.
  std::function<void(GameObject&)> walk = [&](GameObject& g) {
    if (!g.activeSelf_ || g.destroyed_) return;
    list.push_back(&g);
    for (Transform* c : g.transform().children()) walk(c->gameObject());
  };
  walk(go);
  if (batchDepth_ > 0) {
    for (GameObject* g : list)
      for (auto& c : g->components_) awakeQueue_.push_back(c->id());
    return;
  }
  // Ids are gathered before any callback, because awake or onEnable may change the component lists
  // being read; each id is looked up again just before its turn.
  std::vector<ObjectId> ids;
  for (GameObject* g : list)
    for (auto& c : g->components_) ids.push_back(c->id());
  for (ObjectId id : ids)
    if (auto* c = fastCast<Component>(Object::lookup(id))) componentAwakeAndEnable(c);
}

void World::objectDeactivating(GameObject& go) {
  if (container_) return;
  // `go` itself may already be switched off; below it, only the children that were active.
  std::vector<GameObject*> list{&go};
  std::function<void(GameObject&)> walk = [&](GameObject& g) {
    for (Transform* c : g.transform().children())
      if (c->gameObject().activeSelf_) {
        list.push_back(&c->gameObject());
        walk(c->gameObject());
      }
  };
  walk(go);
  // A snapshot: onDisable may add or remove components.
  std::vector<Component*> comps;
  for (GameObject* g : list)
    for (auto& c : g->components_) comps.push_back(c.get());
  for (Component* c : comps) {
    if (c->destroyed_) continue;
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->onDisable();
    }
    // Sequences and invokes end with the object's activity even when the behaviour itself was
    // disabled and had no onDisable to run.
    if (auto* b = fastCast<Behaviour>(c)) {
      stopSequences(*b);
      cancelInvokes(*b);
    }
  }
}

void World::collect(GameObject& go, std::vector<GameObject*>& out) {
  out.push_back(&go);
  for (Transform* c : go.transform().children()) collect(c->gameObject(), out);
}

// Works in three passes: make the objects, attach fresh components, copy the fields. `map` leads
// from each template object and component to its copy, which lets fields that point inside the
// template point inside the copy instead. A destroyed template gives an empty `src` and so
// nullptr.
GameObject* World::instantiate(const GameObject& tmpl) {
  std::vector<const GameObject*> src;
  std::function<void(const GameObject&)> walk = [&](const GameObject& g) {
    if (g.destroyed_) return;
    src.push_back(&g);
    for (Transform* c : g.transform().children()) walk(c->gameObject());
  };
  walk(tmpl);

  // Holds awake back until the fields are filled in; otherwise components would wake with default
  // values.
  AwakeBatch batch(*this);
  std::unordered_map<const Object*, Object*> map;
  std::vector<std::pair<const Component*, Component*>> pairs;
  GameObject* root = nullptr;
  for (const GameObject* s : src) {
    Transform* parent = nullptr;
    if (s != &tmpl) parent = static_cast<Transform*>(map.at(s->transform().parent()));
    GameObject& d = create(s == &tmpl ? s->name + "(Clone)" : s->name, parent);
    if (!root) root = &d;
    d.tag = s->tag;
    d.layer = s->layer;
    d.activeSelf_ = s->activeSelf_;
    d.refreshActive();
    d.transform_->localPosition_ = s->transform_->localPosition_;
    d.transform_->localRotation_ = s->transform_->localRotation_;
    d.transform_->localScale_ = s->transform_->localScale_;
    // The local pose was written past the setters, so the version is raised by hand; world poses
    // kept for this node or below it go by these versions.
    ++d.transform_->version_;
    map[s] = &d;
    map[s->transform_] = d.transform_;
  }
  for (const GameObject* s : src) {
    GameObject& d = *static_cast<GameObject*>(map.at(s));
    for (auto& c : s->components_) {
      if (c.get() == s->transform_ || c->destroyed_) continue;
      const TypeInfo* t = Registry::of(*c);
      if (!t || !t->create) {
        logError("instantiate: component of an unregistered type on '" + s->name + "' was not copied");
        continue;
      }
      Component* nc = d.attach(t->create());
      nc->copyEngineState(*c);
      map[c.get()] = nc;
      pairs.push_back({c.get(), nc});
    }
  }
  CopyContext ctx;
  ctx.remap = [&map](const Object* o) -> Object* {
    auto it = map.find(o);
    return it == map.end() ? nullptr : it->second;
  };
  // Fields wait until every component exists, because a field may refer to one attached later.
  for (auto& [s, d] : pairs) {
    const TypeInfo* t = Registry::of(*s);
    copyFields(*t, t->fromComponent(d), t->fromComponent(const_cast<Component*>(s)), ctx);
  }
  return root;
}

GameObject* World::instantiate(const GameObject& tmpl, Vec3 position, Quat rotation) {
  GameObject* g;
  {
    // The inner instantiate opens a batch of its own, but this outer one is still open when it
    // closes, so awake runs after the pose is set.
    AwakeBatch batch(*this);
    g = instantiate(tmpl);
    if (g) {
      g->transform().setPosition(position);
      g->transform().setRotation(rotation);
    }
  }
  return g;
}

GameObject* World::instantiate(const GameObject& tmpl, Transform* parent) {
  GameObject* g;
  {
    AwakeBatch batch(*this);
    g = instantiate(tmpl);
    if (g && parent) g->transform().setParent(parent, false);
  }
  return g;
}

void World::destroy(GameObject& go, float delay) {
  if (go.world_ != this) return go.world().destroy(go, delay);
  if (go.destroyed_ || go.destroyPending_) return;
  go.destroyPending_ = true;
  // Due times are in scaled game time: with a delay of 2 at game time 10, the object goes at the
  // end of the first frame that reaches 12, and the wait stands still while the time scale is 0. A
  // second request for a pending object is ignored, even with a shorter delay.
  destroys_.push_back({go.id(), gameTime_ + std::max(0.f, delay)});
}

void World::destroy(Component& c, float delay) {
  if (&c.world() != this) return c.world().destroy(c, delay);
  if (c.destroyed_ || c.destroyPending_) return;
  if (&c == &c.gameObject().transform()) {
    logError("destroy: a Transform cannot be removed from its object '" + c.gameObject().name + "'");
    return;
  }
  c.destroyPending_ = true;
  destroys_.push_back({c.id(), gameTime_ + std::max(0.f, delay)});
}

void World::destroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  ++destroyDepth_;
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.onDisable();
  }
  if (auto* b = fastCast<Behaviour>(&c)) {
    stopSequences(*b);
    cancelInvokes(*b);
  }
  if (c.awoken_) c.onDestroy();
  c.destroyed_ = true;
  static_cast<Object&>(c).retire();
  // The component moves to `deadComponents_` rather than being freed, since `lists_`, `pending_`
  // and the type index may still hold raw pointers to it; freeDestroyed clears those first.
  auto& list = c.gameObject().components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == &c) {
      deadComponents_.push_back(std::move(*it));
      list.erase(it);
      c.gameObject().componentsChanged();
      break;
    }
  --destroyDepth_;
}

void World::destroyNow(GameObject& go) {
  if (go.destroyed_) return;
  // Nothing is freed while the callbacks below run, even if one destroys something at once.
  ++destroyDepth_;
  // Three phases over the whole subtree: onDisable for all that were enabled, then onDestroy for
  // all that had woken, and only then the flags. An onDestroy handler thus finds the rest of the
  // subtree not yet marked destroyed by this call.
  std::vector<GameObject*> all;
  collect(go, all);
  // A snapshot: callbacks may add or remove components on the way.
  std::vector<Component*> comps;
  for (GameObject* g : all)
    for (auto& c : g->components_) comps.push_back(c.get());
  for (Component* c : comps)
    if (!c->destroyed_ && c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->onDisable();
    }
  for (Component* c : comps) {
    if (c->destroyed_) continue;
    if (auto* b = fastCast<Behaviour>(c)) {
      stopSequences(*b);
      cancelInvokes(*b);
    }
    if (c->awoken_) c->onDestroy();
  }
  for (GameObject* g : all) {
    if (g->destroyed_) continue;  // a callback above already removed it
    g->destroyed_ = true;
    for (auto& c : g->components_) {
      c->destroyed_ = true;
      static_cast<Object&>(*c).retire();
    }
    static_cast<Object&>(*g).retire();
    deadObjects_.push_back(g);
  }
  // Children made by the callbacks above go with their parent.
  for (GameObject* g : all)
    for (size_t i = 0; i < g->transform().children().size(); ++i) {
      GameObject& ch = g->transform().children()[i]->gameObject();
      if (!ch.destroyed_) destroyNow(ch);
    }
  // Only the top object is cut from a parent that lives on; links inside the subtree stay until
  // freeDestroyed. As `parent_` is written directly, kept world poses have to be voided by
  // hierarchyChanged.
  if (Transform* p = go.transform().parent()) {
    auto& ch = p->kids();
    ch.erase(std::remove(ch.begin(), ch.end(), &go.transform()), ch.end());
    go.transform_->parent_ = nullptr;
    Transform::hierarchyChanged();
    go.refreshActive();
  }
  --destroyDepth_;
}

void World::freeDestroyed() {
  if (resumeDepth_ > 0 || walking_ || destroyDepth_ > 0) return;
  if (deadComponents_.empty() && deadObjects_.empty()) return;
  // One pass over the dispatch lists per batch of frees, not one per destroyed component.
  auto dead = [](Component* c) { return !c || c->destroyed_; };
  for (auto& l : lists_) l.erase(std::remove_if(l.begin(), l.end(), dead), l.end());
  pending_.erase(std::remove_if(pending_.begin(), pending_.end(), dead), pending_.end());
  for (auto& [type, entry] : typeIndex_)
    entry.comps.erase(std::remove_if(entry.comps.begin(), entry.comps.end(), dead), entry.comps.end());
  deadComponents_.clear();
  if (deadObjects_.empty()) return;
  for (GameObject* g : deadObjects_) untag(*g, g->tag.str());
  // Every destroyed object still held is in deadObjects_, so the flag alone picks them out.
  // Children are freed with their parents; cut the links first so no destructor walks them.
  for (GameObject* g : deadObjects_) g->transform_->children_.reset();
  // The objects are held in creation order, so each dead one is found by its order: the live
  // ones (thousands in a level, all over memory) are not read to free a few. The dead are
  // then dropped as a remove_if over their flag would drop them, in the same moves.
  std::vector<size_t> gone;
  gone.reserve(deadObjects_.size());
  auto before = [](const std::unique_ptr<GameObject>& o, uint64_t order) { return o->order_ < order; };
  for (GameObject* g : deadObjects_) {
    // The search needs `objects_` sorted by `order_`, which holds because create appends with a
    // rising number and the removals below keep the order.
    auto it = std::lower_bound(objects_.begin(), objects_.end(), g->order_, before);
    if (it != objects_.end() && it->get() == g) gone.push_back(size_t(it - objects_.begin()));
  }
  std::sort(gone.begin(), gone.end());
  gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
  const bool foundAll = gone.size() == deadObjects_.size();
  deadObjects_.clear();
  if (!foundAll) {  // not expected: then every object is looked at, as before
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; }),
                   objects_.end());
    return;
  }
  if (gone.empty()) return;
  // Example: of six objects, 1 and 4 are gone. Objects 2, 3 and 5 move into places 1, 2 and 3, the
  // move into place 1 frees object 1, and `kept` ends at 4, so the erase drops places 4 and 5 and
  // object 4 with them.
  size_t kept = gone[0], next = 1;
  for (size_t i = gone[0] + 1; i < objects_.size(); ++i) {
    if (next < gone.size() && gone[next] == i) {
      ++next;
      continue;
    }
    objects_[kept++] = std::move(objects_[i]);
  }
  objects_.erase(objects_.begin() + long(kept), objects_.end());
}

void World::destroyImmediate(GameObject& go) {
  if (go.world_ != this) return go.world().destroyImmediate(go);
  destroyNow(go);
  freeDestroyed();
}

void World::destroyImmediate(Component& c) {
  if (&c.world() != this) return c.world().destroyImmediate(c);
  if (&c == &c.gameObject().transform()) return;
  destroyComponentNow(c);
  freeDestroyed();
}

void World::processDestroys(bool all) {
  // Each round may bring new requests, as an onDestroy that destroys another object without delay
  // is due at once. The limit of 64 rounds stops handlers that keep this up forever; what is left
  // waits for the next call.
  for (int guard = 0; guard < 64; ++guard) {
    auto isDue = [&](const PendingDestroy& d) { return all || d.due <= gameTime_ + kTimeEps; };
    if (std::none_of(destroys_.begin(), destroys_.end(), isDue)) break;
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (auto& d : destroys_) (isDue(d) ? due : later).push_back(d);
    // Put back before the callbacks run, so requests they add land in the live list and are seen
    // by the next round.
    destroys_ = std::move(later);
    for (auto& d : due) {
      Object* o = Object::lookup(d.id);
      if (o) o->destroyPending_ = false;
      if (auto* g = fastCast<GameObject>(o))
        destroyNow(*g);
      else if (auto* c = fastCast<Component>(o))
        destroyComponentNow(*c);
    }
  }
  freeDestroyed();
}

void World::clear() {
  {
    CurrentWorld cw(this);
    // With the depth raised nothing leaves `objects_`, so the indexes below stay valid while
    // handlers append to it; the size is read anew on each turn.
    ++destroyDepth_;
    for (size_t i = 0; i < objects_.size(); ++i)
      if (!objects_[i]->destroyed_ && !objects_[i]->transform().parent()) destroyNow(*objects_[i]);
    // Objects created by onDestroy handlers go too.
    for (size_t i = 0; i < objects_.size(); ++i)
      if (!objects_[i]->destroyed_) destroyNow(*objects_[i]);
    --destroyDepth_;
  }
  for (auto& d : destroys_)
    if (Object* o = Object::lookup(d.id)) o->destroyPending_ = false;
  destroys_.clear();
  for (auto& l : lists_) l.clear();
  pending_.clear();
  startQueue_.clear();
  for (auto& s : sequences_) s.done = true;
  invokes_.clear();
  reapSequences();
  freeDestroyed();
}

// ---- frame -----------------------------------------------------------------------------------

namespace {
// The position here, the number from walkSlot and the bit in `listed_` must agree: LateUpdate is
// slot 2 and bit 4. A new callback needs its place in all of them and in kWalks.
constexpr Callback kWalkCallbacks[] = {Callback::FixedUpdate, Callback::Update, Callback::LateUpdate, Callback::OnGUI};
int walkSlot(Callback cb) {
  switch (cb) {
    case Callback::FixedUpdate:
      return 0;
    case Callback::Update:
      return 1;
    case Callback::LateUpdate:
      return 2;
    default:
      return 3;  // OnGUI
  }
}
bool offList(const Component* c, Callback cb) { return c->isDestroyed() || c->skips(cb) || !c->isActiveAndEnabled(); }
}  // namespace

void World::relist(Component* c) {
  if (container_ || c->destroyed_) return;
  for (int s = 0; s < kWalks; ++s) {
    const uint8_t bit = uint8_t(1u << s);
    if ((c->listed_ & bit) || c->skips(kWalkCallbacks[s])) continue;
    // Example at index 5 with end 8: a component placed at 3 shifts the current one to 6, so both
    // index and end go up and the newcomer is not visited this time. Placed at 7, only the end
    // moves, to 9, and the walk still reaches it.
    if (s == walk_.slot && c->started_) {
      // Joins the walk in progress at its place; behind the cursor it waits for the next one.
      auto& l = lists_[s];
      auto at = std::lower_bound(l.begin(), l.end(), c, earlier);
      size_t pos = size_t(at - l.begin());
      l.insert(at, c);
      c->listed_ |= bit;
      if (pos <= walk_.index) ++walk_.index;
      ++walk_.end;
      continue;
    }
    if (!c->queued_) {
      c->queued_ = true;
      pending_.push_back(c);
    }
  }
}

void World::mergePending() {
  if (pending_.empty()) return;
  for (int s = 0; s < kWalks; ++s) {
    auto& l = lists_[s];
    const uint8_t bit = uint8_t(1u << s);
    // Everything before `old` is already in order. With orders 10 and 30 listed and 20 and 40
    // pending, 20 clears `sorted`, the tail of 20 and 40 is sorted, and the merge gives 10, 20,
    // 30, 40.
    size_t old = l.size();
    bool sorted = true;
    for (Component* c : pending_) {
      // Switched off ones wait until they are live again (relist puts them back).
      if (!c || (c->listed_ & bit) || offList(c, kWalkCallbacks[s])) continue;
      if (!l.empty() && l.back()->order_ > c->order_) sorted = false;
      l.push_back(c);
      c->listed_ |= bit;
    }
    // A component added to an older object goes to its object's place: sort the new tail
    // and merge it in, linear in the list.
    if (!sorted) {
      std::sort(l.begin() + long(old), l.end(), earlier);
      std::inplace_merge(l.begin(), l.begin() + long(old), l.end(), earlier);
    }
  }
  for (Component* c : pending_)
    if (c) c->queued_ = false;
  // A scene load queues every component it makes at once; give that room back.
  if (pending_.capacity() > 4096)
    std::vector<Component*>().swap(pending_);
  else
    pending_.clear();
}

void World::runStarts() {
  if (startQueue_.empty()) return;
  std::vector<ObjectId> q;
  q.swap(startQueue_);
  std::vector<Component*> list;
  for (ObjectId id : q)
    if (auto* c = fastCast<Component>(Object::lookup(id))) list.push_back(c);
  std::stable_sort(list.begin(), list.end(), earlier);
  for (Component* c : list) {
    // The same id can be queued twice, by enabling, disabling and enabling again before the first
    // start; `started_` lets only one through.
    if (!Object::alive(c->id()) || c->started_) continue;
    if (!c->isActiveAndEnabled()) continue;  // it starts when enabled again
    c->started_ = true;
    c->start();
  }
}

template <class F>
void World::each(Callback cb, F&& f) {
  mergePending();
  runStarts();
  // Nothing leaves the list during the walk (frees wait for the end of the frame); new
  // components wait in pending_, and a started one that comes alive again joins in its place.
  const int slot = walkSlot(cb);
  auto& list = lists_[slot];
  // The walk goes by index, because relist may insert into the list and move its storage during a
  // callback. The previous walk is saved and restored, so a walk begun inside another leaves its
  // cursor intact.
  const Walk outer = walk_;
  walk_ = {slot, 0, list.size()};
  bool prune = false;
  for (; walk_.index < walk_.end; ++walk_.index) {
    Component* c = list[walk_.index];
    if (offList(c, cb)) {
      prune = true;
      continue;
    }
    if (!c->started_) continue;
    f(c);
    prune |= c->skips(cb);
  }
  walk_ = outer;
  if (!prune) return;
  // Leaves the list what is off it now: switched off, destroyed or without the callback.
  const uint8_t bit = uint8_t(1u << slot);
  size_t kept = 0;
  // The `listed_` bit goes with the entry; without that relist would take the component for listed
  // and not put it back.
  for (Component* c : list) {
    if (offList(c, cb))
      c->listed_ &= uint8_t(~bit);
    else
      list[kept++] = c;
  }
  list.resize(kept);
}

void World::stepFrames(int n) {
  for (int i = 0; i < n; ++i) step();
}

void World::stepSeconds(float seconds) {
  if (!(frameTime_ > 0) || !(seconds > 0)) return;
  // Rounds to the nearest count but runs at least one frame: with frames of 0.25 s, 1 s gives 4,
  // and 0.1 s gives int(0.9), which is 0, raised to 1.
  int n = int(seconds / frameTime_ + 0.5f);
  stepFrames(std::max(n, 1));
}

void World::step(float realDt) {
  if (container_) return;
  CurrentWorld cw(this);
  walking_ = true;
  realDt = std::max(0.f, realDt);
  double dt = double(std::min(realDt, time_.maximumDeltaTime)) * time_.timeScale;
  time_.frameCount++;
  unscaledTime_ += realDt;
  gameTime_ += dt;
  time_.time = float(gameTime_);
  time_.deltaTime = float(dt);
  time_.unscaledTime = float(unscaledTime_);
  time_.unscaledDeltaTime = realDt;
  time_.realtimeSinceStartup = float(unscaledTime_);

  // 1. input: the Input module samples the queued events first (its order is the lowest)
  for (auto* m : std::vector<WorldModule*>(moduleOrder_)) m->onFrameStart();

  // 2. fixed steps
  mergePending();
  runStarts();
  if (time_.timeScale > 0) {
    accumulator_ += dt;
    const double fixed = time_.fixedDeltaTime;
    // With steps of 0.02 a frame of 0.05 runs two and leaves about 0.01 for the next frame. The
    // small allowance lets a sum that rounding left just short count as a full step; the remainder
    // can then dip below 0, which is put right after the loop.
    while (accumulator_ >= fixed - 1e-9) {
      accumulator_ -= fixed;
      fixedTime_ += fixed;
      time_.fixedStepCount++;
      time_.inFixedStep = true;
      time_.time = float(fixedTime_);
      time_.fixedTime = float(fixedTime_);
      time_.deltaTime = float(fixed);
      each(Callback::FixedUpdate, [](Component* c) { c->fixedUpdate(); });
      // Modules are walked over a copy, here and in the other phases, as a hook that adds a module
      // would re-sort `moduleOrder_` under the loop.
      for (auto* m : std::vector<WorldModule*>(moduleOrder_)) m->onFixedStep(float(fixed));
      time_.inFixedStep = false;
    }
    if (accumulator_ < 0) accumulator_ = 0;
    time_.time = float(gameTime_);
    time_.deltaTime = float(dt);
  }

  // 3. update
  each(Callback::Update, [](Component* c) { c->update(); });
  for (auto* m : std::vector<WorldModule*>(moduleOrder_)) m->onUpdate();

  // 4. invokes, then sequences
  runInvokes();
  runSequences();

  // 5. animation
  for (auto* m : std::vector<WorldModule*>(moduleOrder_)) m->onAnimate();

  // 6. late update
  each(Callback::LateUpdate, [](Component* c) { c->lateUpdate(); });
  for (auto* m : std::vector<WorldModule*>(moduleOrder_)) m->onLateUpdate();

  // 7. overlay
  for (auto* m : std::vector<WorldModule*>(moduleOrder_)) m->onBeginGUI();
  each(Callback::OnGUI, [](Component* c) { c->onGUI(); });
  for (auto* m : std::vector<WorldModule*>(moduleOrder_)) m->onEndGUI();

  // 8. end of frame
  walking_ = false;
  // Comes after `walking_` is cleared, as freeDestroyed returns early while it is set.
  processDestroys(false);
  for (auto* m : std::vector<WorldModule*>(moduleOrder_)) m->onEndOfFrame();
  mergePending();
}

}  // namespace eng
