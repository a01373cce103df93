/*
 * Replaces a World's contents by building the new scene in a separate staging World and copying it
 * across once the build has succeeded. The immediate path does this in one call, while the
 * asynchronous path moves a queued operation through read, parse, build and ready stages, one step
 * per end of frame. Both meet in activate(), where the order matters: clear, copy objects, apply
 * settings, let the objects wake, bake navigation, notify listeners. Deferred requests wait in
 * pending_ or async_ until onEndOfFrame() takes them up.
 */
#include "engine/scene/scene_manager.h"

#include <filesystem>
#include <map>

#include "engine/core/log.h"
#include "engine/core/process.h"
#include "engine/core/reflect.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/build_list.h"
#include "engine/scene/scene_settings.h"

namespace eng {
namespace {

// Reading the file takes this many frames; parsing and building take one each.
constexpr size_t kReadChunks = 3;

// Shared by every SceneManager in the process, so a listener hears of switches in any World. Ids
// count up from 1 and the map is ordered by id, so listeners run in the order they were added.
struct Listeners {
  std::map<int, std::function<void(World&, const SceneInfo&)>> byId;
  int next = 1;
  void processReset() {}  // the program's listeners are added once
};
std::map<int, std::function<void(World&, const SceneInfo&)>>& listeners() { return processObject<Listeners>().byId; }

/// Copies every object of the staging World into `to` (an AwakeBatch must be open), keeping
/// references between them, also across separate trees.
void transfer(World& from, World& to) {
  // Source to copy, for objects, their transforms and their components alike; the field pass uses
  // it to redirect references.
  std::unordered_map<const Object*, Object*> map;
  std::vector<std::pair<const GameObject*, GameObject*>> objects;
  std::function<void(const GameObject&, Transform*)> walk = [&](const GameObject& s, Transform* parent) {
    GameObject& d = to.create(s.name, parent);
    d.tag = s.tag;
    d.layer = s.layer;
    d.transform().setLocalPosition(s.transform().localPosition());
    d.transform().setLocalRotation(s.transform().localRotation());
    d.transform().setLocalScale(s.transform().localScale());
    map[&s] = &d;
    map[&s.transform()] = &d.transform();
    objects.push_back({&s, &d});
    for (Transform* ch : s.transform().children())
      if (!ch->gameObject().isDestroyed()) walk(ch->gameObject(), &d.transform());
  };
  // Every tree is created before any field is copied, so a reference from the first root to an
  // object under the last one already has its target in the map.
  for (GameObject* r : from.roots()) walk(*r, nullptr);
  std::vector<std::pair<const Component*, Component*>> comps;
  for (auto& [s, d] : objects)
    for (auto& c : s->components()) {
      // create() has already given the copy a Transform, which walk() filled in and mapped;
      // attaching another would duplicate it.
      if (c.get() == &s->transform() || c->isDestroyed()) continue;
      const TypeInfo* t = Registry::of(*c);
      if (!t || !t->create) continue;  // the loader only makes registered types
      Component* nc = d->attach(t->create());
      nc->copyEngineState(*c);
      map[c.get()] = nc;
      comps.push_back({c.get(), nc});
    }
  CopyContext ctx;
  // A pointer that was not copied from staging is answered with null.
  ctx.remap = [&map](const Object* o) -> Object* {
    auto it = map.find(o);
    return it == map.end() ? nullptr : it->second;
  };
  // Fields need a second pass because a component may refer to one attached later in the loop
  // above.
  for (auto& [s, d] : comps) {
    const TypeInfo* t = Registry::of(*s);
    copyFields(*t, t->fromComponent(d), t->fromComponent(const_cast<Component*>(s)), ctx);
  }
  // Uses the object's own switch, not the inherited state, so a child of an inactive parent keeps
  // its own setting.
  for (auto& [s, d] : objects)
    if (!s->activeSelf()) d->setActive(false);
}

}  // namespace

int SceneManager::addLoadedListener(std::function<void(World&, const SceneInfo&)> fn) {
  int id = processObject<Listeners>().next++;
  listeners()[id] = std::move(fn);
  return id;
}

void SceneManager::removeLoadedListener(int id) { listeners().erase(id); }

// An index, when given, decides alone and the name is ignored; the callers pass an empty name with
// it.
Result<SceneInfo> SceneManager::lookup(const std::optional<int>& index, const std::string& name) const {
  auto list = BuildList::load();
  if (!list) return Error{"SceneManager: " + list.error()};
  const BuildEntry* e = index ? list.value().find(*index) : list.value().find(name);
  if (!e)
    return Error{index ? "SceneManager: no scene with index " + std::to_string(*index) + " in the build list"
                       : "SceneManager: no scene named \"" + name + "\" in the build list"};
  return SceneInfo{e->index, e->name, e->file};
}

void SceneManager::requestLoad(const std::optional<int>& index, const std::string& name) {
  auto info = lookup(index, name);
  if (!info) {
    logError(info.error());
    return;
  }
  // There is one slot, so the last valid request before the end of the frame wins. A request that
  // fails lookup returns earlier and leaves a previous one standing.
  pending_ = info.value();
}

void SceneManager::load(int index) { requestLoad(index, ""); }
void SceneManager::load(const std::string& name) { requestLoad(std::nullopt, name); }

Status SceneManager::loadNow(int index) {
  auto info = lookup(index, "");
  if (!info) return Error{info.error()};
  return loadScene(info.value());
}

Status SceneManager::loadNow(const std::string& name) {
  auto info = lookup(std::nullopt, name);
  if (!info) return Error{info.error()};
  return loadScene(info.value());
}

Status SceneManager::loadScene(const SceneInfo& info) {
  // Built aside first, so that a broken file leaves the running scene untouched.
  World staging(1, true);
  auto loaded = SceneLoader::loadFile(staging, info.file);
  if (!loaded) return Error{loaded.error()};
  // The object pointers in the loaded result belong to staging, which ends with this function;
  // activate() takes just the settings from it.
  activate(info, staging, loaded.value());
  return {};
}

void SceneManager::activate(const SceneInfo& info, World& staging, const LoadedScene& loaded) {
  // From here the old scene is gone and cannot be restored, so callers must have loaded the new
  // one successfully first.
  world_.clear();
  {
    // The inner block ends the batch, and with it the wait for awake, before navigation is baked
    // from the new colliders.
    World::AwakeBatch batch(world_);
    transfer(staging, world_);
    // Settings first, so that awake sees the new scene's gravity and navigation.
    SceneSettings::of(world_).apply(loaded.settings);
    // Set while the batch is still open, so that awake code asking for activeScene() gets the new
    // scene.
    active_ = info;
  }
  if (Status s = SceneSettings::of(world_).buildNavigation(); !s)
    logError("SceneManager: navigation mesh of the scene \"" + info.name + "\": " + s.error());
  // Copy: a listener may add or remove listeners.
  auto ls = listeners();
  // Because the copy is walked, a listener added during this round is first called at the next
  // switch.
  for (auto& [id, fn] : ls) fn(world_, active_);
}

std::shared_ptr<SceneLoadOperation> SceneManager::requestAsync(const std::optional<int>& index,
                                                               const std::string& name) {
  // Callers get an operation even when lookup fails; that one is already done and does not enter
  // the queue.
  auto op = std::make_shared<SceneLoadOperation>();
  auto info = lookup(index, name);
  if (!info) {
    logError(info.error());
    op->error_ = info.error();
    op->done_ = true;
    return op;
  }
  op->scene_ = info.value();
  async_.push_back(op);
  return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::loadAsync(int index) { return requestAsync(index, ""); }
std::shared_ptr<SceneLoadOperation> SceneManager::loadAsync(const std::string& name) {
  return requestAsync(std::nullopt, name);
}

void SceneManager::advance(SceneLoadOperation& op) {
  using Stage = SceneLoadOperation::Stage;
  // Marks the operation done, which makes onEndOfFrame() drop it from the queue. Its uses all come
  // before activate(), so the running scene is unaffected.
  auto fail = [&](const std::string& e) {
    logError(e);
    op.error_ = e;
    op.done_ = true;
  };
  switch (op.stage_) {
    case Stage::Read: {
      if (!op.in_.is_open()) {
        auto path = AssetDatabase::resolve(op.scene_.file);
        std::error_code ec;
        if (!path || !std::filesystem::is_regular_file(path.value(), ec))
          return fail("missing asset file '" + op.scene_.file + "'");
        op.size_ = size_t(std::filesystem::file_size(path.value(), ec));
        if (op.size_ > AssetDatabase::kMaxTextBytes)
          return fail("the asset file '" + op.scene_.file + "' is too large");
        op.in_.open(path.value(), std::ios::binary);
        if (ec || !op.in_) return fail("cannot open the asset file '" + op.scene_.file + "'");
        // Rounds up, so 10 bytes are read as 4, 4 and 2. An empty file would give 0, hence the
        // minimum of 1.
        op.chunk_ = std::max<size_t>(1, (op.size_ + kReadChunks - 1) / kReadChunks);
        op.text_.reserve(op.size_);
      }
      std::string buf(std::min(op.chunk_, op.size_ - op.text_.size()), '\0');
      op.in_.read(buf.data(), std::streamsize(buf.size()));
      // A short read, for instance because the file shrank after its size was taken, fails the
      // load instead of passing on cut-off text.
      if (size_t(op.in_.gcount()) != buf.size()) return fail("cannot read the asset file '" + op.scene_.file + "'");
      op.text_ += buf;
      // Reading accounts for the first 0.6 of progress: the 10-byte example shows 0.24, 0.48, then
      // 0.6. The inner maximum avoids dividing by zero for an empty file.
      op.progress_ = 0.6f * float(op.text_.size()) / float(std::max<size_t>(op.size_, 1));
      if (op.text_.size() >= op.size_) {
        op.in_.close();
        op.stage_ = Stage::Parse;
        op.progress_ = 0.6f;
      }
      return;
    }
    case Stage::Parse: {
      auto tree = JsonTree::parse(std::move(op.text_), op.scene_.file);
      op.text_.clear();
      if (!tree) return fail(tree.error());
      op.tree_ = std::make_unique<JsonTree>(std::move(tree.value()));
      op.stage_ = Stage::Build;
      op.progress_ = 0.75f;
      return;
    }
    case Stage::Build: {
      // Held by the operation because it must outlive this call until activation, which may be
      // many frames away.
      op.staging_ = std::make_unique<World>(1, true);
      auto loaded = SceneLoader::loadTree(*op.staging_, *op.tree_, op.scene_.file);
      op.tree_.reset();
      if (!loaded) return fail(loaded.error());
      op.loaded_ = std::move(loaded.value());
      op.stage_ = Stage::Ready;
      op.progress_ = 0.9f;
      op.readyFrame_ = world_.time().frameCount;
      return;
    }
    case Stage::Ready:
      // Activation waits one frame after the scene is ready, so that callers see 0.9.
      if (!op.allowSceneActivation || world_.time().frameCount <= op.readyFrame_) return;
      // A build finished at frameCount 12 gets here at 13 at the earliest.
      activate(op.scene_, *op.staging_, op.loaded_);
      op.staging_.reset();
      op.progress_ = 1;
      op.done_ = true;
      return;
  }
}

void SceneManager::onEndOfFrame() {
  if (!async_.empty()) {
    // One load at a time, in the order asked for.
    auto op = async_.front();
    // The local shared_ptr keeps the operation alive even if the caller has dropped its own. A
    // ready operation that is not allowed to activate stays at the front and holds back those
    // queued behind it.
    advance(*op);
    if (op->done_) async_.erase(async_.begin());
  }
  if (pending_) {
    SceneInfo info = *pending_;
    // Emptied before loading, so that a load() made by awake code or a listener during the switch
    // is kept for the next end of frame.
    pending_.reset();
    if (Status s = loadScene(info); !s) logError(s.error());
  }
}

}  // namespace eng
