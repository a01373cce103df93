#include "weapons/homing_mover.h"

#include <limits>
#include <map>
#include <vector>

#include "engine/core/process.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "weapons/damage.h"

namespace game {

ENG_REGISTER(HomingMover);

namespace {
// A walker keeps its tag while it falls, with its colliders switched off: a wreck like that can
// no longer be hit, so a seeker neither picks it nor keeps flying at it. An object without any
// collider (a marker, a point in the air) stays a target. Only colliders on active objects
// count; the walk stops at the first enabled one (an aircraft carries its colliders on its
// root, so that is usually the first object looked at).
enum class Colliders { None, AllOff, SomeOn };

Colliders collidersBelow(const eng::GameObject& go) {  // `go` is active in the hierarchy
  Colliders found = Colliders::None;
  for (const auto& c : go.components())
    if (!c->isDestroyed())
      if (const eng::Collider* col = eng::fastCast<eng::Collider>(c.get())) {
        if (col->enabled()) return Colliders::SomeOn;
        found = Colliders::AllOff;
      }
  for (const eng::Transform* ch : go.transform().children()) {
    const eng::GameObject& child = ch->gameObject();
    if (!child.activeSelf()) continue;  // nothing below an inactive object is active
    const Colliders below = collidersBelow(child);
    if (below == Colliders::SomeOn) return below;
    if (below == Colliders::AllOff) found = below;
  }
  return found;
}

bool wreck(const eng::GameObject& go) { return go.activeInHierarchy() && collidersBelow(go) == Colliders::AllOff; }

// The objects of each searched tag, gathered once per frame of a world and shared by every
// seeker searching in that frame (a volley of missiles would otherwise walk the whole scene
// once each). Weak references, so an object gone since reads as empty.
struct SeekerScan {
  const eng::World* world = nullptr;
  int frame = -1;
  std::map<std::string, std::vector<eng::Ref<eng::GameObject>>, std::less<>> byTag;

  const std::vector<eng::Ref<eng::GameObject>>& of(eng::World& w, const std::string& tag) {
    if (world != &w || frame != w.time().frameCount) {
      world = &w;
      frame = w.time().frameCount;
      byTag.clear();
    }
    auto it = byTag.find(tag);
    if (it == byTag.end()) {
      std::vector<eng::Ref<eng::GameObject>> found;
      for (eng::GameObject* go : w.findAllWithTag(tag))
        if (!wreck(*go)) found.emplace_back(go);
      it = byTag.emplace(tag, std::move(found)).first;
    }
    return it->second;
  }
};
}  // namespace

void HomingMover::describe(eng::Describe<HomingMover>& d) {
  d.base<WeaponBase>()
      .field("Damping", &HomingMover::Damping)
      .field("Speed", &HomingMover::Speed)
      .field("SpeedMax", &HomingMover::SpeedMax)
      .field("SpeedMult", &HomingMover::SpeedMult)
      .field("Noise", &HomingMover::Noise)
      .field("TargetLockDirection", &HomingMover::TargetLockDirection)
      .field("DistanceLock", &HomingMover::DistanceLock)
      .field("DurationLock", &HomingMover::DurationLock)
      .field("Seeker", &HomingMover::Seeker)
      .field("LifeTime", &HomingMover::LifeTime)
      .field("locked", &HomingMover::locked)
      .field("timetorock", &HomingMover::timetorock)
      .field("timeCount", &HomingMover::timeCount);
}

void HomingMover::awake() {
  timeCount = world().time().time;
  world().destroy(gameObject(), LifeTime);
}

Damage* HomingMover::damage() {
  if (Damage* d = damage_.get()) return d;
  damage_ = gameObject().get<Damage>();
  return damage_.get();
}

eng::Rigidbody* HomingMover::body() {
  if (eng::Rigidbody* b = body_.get()) return b;
  body_ = gameObject().get<eng::Rigidbody>();
  return body_.get();
}

bool HomingMover::switchedOffAfterImpact() {
  // A missile that has gone off (hit or fuse) is put away at once; its object is removed
  // later, when its lifetime runs out.
  const Damage* dmg = damage();
  if (!dmg || !dmg->ended()) return false;
  gameObject().setActive(false);
  return true;
}

void HomingMover::fixedUpdate() {
  if (switchedOffAfterImpact()) return;
  eng::Rigidbody* rb = body();
  if (!rb) return;
  const float dt = world().time().fixedDeltaTime;
  eng::Random& rnd = world().random();
  eng::Vec3 v = transform().forward() * Speed * dt;
  v += eng::Vec3(rnd.range(-Noise.x, Noise.x), rnd.range(-Noise.y, Noise.y), rnd.range(-Noise.z, Noise.z));
  rb->setVelocity(v);
  if (Speed < SpeedMax) Speed += SpeedMult * dt;
}

void HomingMover::update() {
  if (switchedOffAfterImpact()) return;
  const float now = world().time().time;
  if (now >= timeCount + LifeTime - 0.5f) {
    // The fuse: the impact component ends the missile with its effect (and blast).
    if (Damage* dmg = damage()) {
      dmg->Active();
      switchedOffAfterImpact();
      return;
    }
  }
  if (eng::GameObject* t = Target.get(); t && wreck(*t)) {
    Target = nullptr;
    targetLost();
  }
  if (eng::GameObject* t = Target.get()) {
    eng::Transform& tr = transform();
    eng::Vec3 aim = aimPoint(*t);
    eng::Quat want = eng::lookRotation(aim - tr.position());
    tr.setRotation(eng::slerp(tr.rotation(), want, world().time().deltaTime * Damping));
    eng::Vec3 toCone = eng::normalized(conePoint(*t) - tr.position());
    if (eng::dot(toCone, tr.forward()) < TargetLockDirection) {
      Target = nullptr;
      targetLost();
    }
  }
  if (Seeker) search();
  if (!Target) locked = false;
}

void HomingMover::search() {
  if (timetorock <= DurationLock) {
    timetorock++;
    return;
  }
  if (locked || Target) return;
  float best = 2147483648.f;
  const eng::Vec3 pos = transform().position();
  const eng::Vec3 fwd = transform().forward();
  for (const std::string& tag : TargetTag) {
    for (const eng::Ref<eng::GameObject>& ref : eng::processObject<SeekerScan>().of(world(), tag)) {
      eng::GameObject* go = ref.get();
      if (!go || go->isDestroyed() || !go->activeInHierarchy() || go == &gameObject()) continue;
      eng::Vec3 to = go->transform().position() - pos;
      const float d = eng::magnitude(to);
      if (!(d < float(DistanceLock))) continue;  // out of reach: its bearing does not matter
      if (eng::dot(eng::normalized(to), fwd) >= TargetLockDirection) {
        locked = true;
        if (d < best) {
          Target = go;
          best = d;
        }
      }
    }
  }
}

}  // namespace game
