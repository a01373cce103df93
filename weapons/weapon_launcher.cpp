/*
 * Fires projectile copies on request and keeps the magazine, the spin and the lock up to date each
 * frame. awake finds the links the rest relies on: player decides between crosshair aim and the
 * muzzle's own direction, and camTransform holds the preferred camera. Shoot spends the round and
 * stamps the time; update then notices the empty magazine, runs the reload, and makes or drops the
 * lock in target. Shoot hands that lock to a guided missile, while onGUI marks it and the
 * candidates using the same cosineTo test.
 */
#include "weapons/weapon_launcher.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/services/screen.h"
#include "engine/ui/gui.h"
#include "state/global_game_state.h"
#include "state/indicator.h"
#include "weapons/damage_base.h"

namespace game {

ENG_REGISTER(WeaponLauncher);

namespace {
// Cosine between the launcher's nose `forward` (at `from`) and the direction to `go`, with the
// distance to it; 1 when it sits on the launcher.
float cosineTo(const eng::GameObject& go, eng::Vec3 from, eng::Vec3 forward, float& distance) {
  const eng::Vec3 off = go.transform().position() - from;
  distance = glm::length(off);
  // Guards the division below. As an example of the result, an object 30 m ahead and 40 m aside is
  // 50 m away with cosine 0.6, outside the default cone of 0.8.
  if (distance <= 0) return 1;
  return glm::dot(off / distance, forward);
}
}  // namespace

void WeaponLauncher::awake() {
  // An Owner set beforehand is kept; the root object is only the default.
  if (!Owner) Owner = &transform().root()->gameObject();
  audio = eng::Ref<eng::AudioSource>(gameObject().get<eng::AudioSource>());
  player = nullptr;
  // Exactly two levels up are checked, and the name must match in full. Moving the launcher in the
  // hierarchy therefore changes how it aims and whether its shots are charged to the global
  // counters.
  if (eng::Transform* p = transform().parent())
    if (eng::Transform* pp = p->parent(); pp && pp->gameObject().name == "Player") player = &pp->gameObject();
  camTransform = nullptr;
  // Looked up once, here; aimCamera checks at each call whether this camera is still active.
  if (eng::GameObject* jet = world().findWithTag("Jet"))
    if (eng::Camera* c = jet->getInChildren<eng::Camera>()) camTransform = &c->transform();
}

eng::Camera* WeaponLauncher::aimCamera() {
  if (eng::Transform* t = camTransform.get())
    if (eng::Camera* c = t->gameObject().get<eng::Camera>(); c && c->isActiveAndEnabled()) return c;
  // The ground levels have no jet: the crosshair is then seen through the camera in use.
  return eng::Camera::rendering(world());
}

// Casts a ray from the camera through the crosshair and returns the offset from the launcher to
// the point it meets. The offset corrects for the camera and the launcher being in different
// places. Its length is the distance to that point, so callers that multiply by it get a force
// that grows with distance.
eng::Vec3 WeaponLauncher::aimVector() {
  eng::GameObject* p = player.get();
  if (!p) return eng::Vec3{0};
  eng::Camera* cam = aimCamera();
  if (!cam) return eng::Vec3{0};
  eng::Vec2 focus{eng::Screen::width() * 0.5f, eng::Screen::height() * 0.5f};
  // The player's own indicator is preferred, then one from anywhere in the world. The result is
  // kept for later shots; with none found, the screen centre set above stays the focus.
  if (!indicator_) indicator_ = p->getInChildren<Indicator>();
  if (!indicator_) indicator_ = world().findObjectOfType<Indicator>();
  Indicator* ind = indicator_.get();
  if (ind) focus = ind->focus;
  const eng::Ray ray = cam->screenPointToRay(eng::Vec3{focus.x, focus.y, 0});
  const eng::Vec3 from = transform().position();
  // The ray leaves a camera behind the player; the player's own parts are looked through.
  eng::RaycastHit hit;
  if (eng::Physics::of(world()).raycastPast(ray.origin, ray.direction, hit, 2000, p->transform()))
    return hit.point - from;
  // With nothing hit within 2000, a point 1000 along the ray stands in, so open sky still gives a
  // direction.
  return ray.at(1000) - from;
}

// Each component has its own Owner field, and a copy may carry either, both or neither, so the two
// are set independently.
void WeaponLauncher::setOwnerOf(eng::GameObject& copy) {
  if (DamageBase* d = copy.get<DamageBase>()) d->Owner = Owner;
  if (WeaponBase* w = copy.get<WeaponBase>()) w->Owner = Owner;
}

void WeaponLauncher::Shoot() {
  // Topped up before the decrement below, so the count ends a shot at 0 and never goes negative.
  if (InfinityAmmo)
    Ammo = 1;
  else if (Ammo < 1)
    return;
  const float now = world().time().time;
  // nextFireTime holds the time of the last shot, not of the next: with FireRate 0.1, a shot at
  // 5.0 blocks further ones until the clock is past 5.1.
  if (!(now > nextFireTime + FireRate)) return;
  nextFireTime = now;
  // Restarts the spin at full rate; update turns the part and lets the spin fade.
  torqueTemp = TorqueSpeedAxis;
  // One round covers the whole call, however many copies the volley and the main muzzles produce.
  Ammo -= 1;
  eng::Random& rnd = world().random();

  if (pl) {
    eng::log("NAPAM");
    for (int i = 0; i < NumBullet; ++i) {
      if (!Missile) continue;
      const eng::Vec3 scatter{rnd.range(-Spread, Spread), rnd.range(-Spread, Spread), rnd.range(-Spread, Spread)};
      // Scatter is small against the unit forward vector: Spread 10 gives at most 10 / 100 * 0.2 =
      // 0.02 per axis, about one degree sideways. It is drawn once per volley, so both muzzles of
      // a volley share one direction.
      const eng::Vec3 dir = scatter / 100.f * 0.2f + transform().forward();
      for (size_t k = 0; k < 2 && k < MissileOuter.size(); ++k) {
        eng::Transform* at = MissileOuter[k].get();
        if (!at) continue;
        eng::GameObject* copy = world().instantiate(*Missile, at->position(), at->rotation());
        if (!copy) continue;
        setOwnerOf(*copy);
        // Replaces the muzzle's rotation given at creation, so the copy faces along the scattered
        // direction.
        copy->transform().setRotation(eng::lookRotation(dir));
        eng::Rigidbody* rb = copy->get<eng::Rigidbody>();
        eng::Rigidbody* orb = Owner ? Owner->get<eng::Rigidbody>() : nullptr;
        // Starting at the owner's velocity keeps a copy from falling behind a fast carrier at
        // launch.
        if (RigidbodyProjectile && rb && orb) rb->setVelocity(orb->velocity());
      }
    }
  }

  if (eng::GameObject* shell = Shell.get()) {
    // Worked out once per shot, so the main copies of a player's launcher all share this vector
    // instead of converging from each muzzle.
    const eng::Vec3 aim = aimVector();
    const std::string& name = gameObject().name;
    // The object's name selects the behaviour, so renaming a launcher changes what it fires and
    // which counter it spends. This branch uses only the first muzzle point.
    if (name == "GuideMissile") {
      eng::Transform* at = ShellOuter.empty() ? nullptr : ShellOuter[0].get();
      if (at) {
        if (eng::GameObject* copy = world().instantiate(*shell, at->position(), eng::lookRotation(aim))) {
          // With no lock held, target is empty and the missile is given no target here.
          setOwnerOf(*copy);
          // The homing mover of a guided missile takes the lock through its Target field.
          if (WeaponBase* mover = copy->get<WeaponBase>()) mover->Target = target;
          world().destroy(*copy, ShellLifeTime);
          if (eng::Rigidbody* rb = copy->get<eng::Rigidbody>()) rb->addForce(aim * float(ShellOutForce));
        }
        GlobalGameState::spend(GlobalGameState::c_guideMissileCount);
        if (!muzzles.empty() && muzzles[0]) muzzles[0]->play();
      }
    } else {
      for (size_t k = 0; k < ShellOuter.size(); ++k) {
        eng::Transform* at = ShellOuter[k].get();
        if (!at) continue;
        // Without a player the push follows the muzzle's unit forward vector, so the force is
        // ShellOutForce itself; with one it is also scaled by the length of the aim vector.
        const eng::Vec3 pushDir = player ? aim : at->forward();
        const eng::Quat rot = player ? eng::lookRotation(aim) : at->rotation();
        eng::GameObject* copy = world().instantiate(*shell, at->position(), rot);
        if (!copy) continue;
        setOwnerOf(*copy);
        world().destroy(*copy, ShellLifeTime);
        if (eng::Rigidbody* rb = copy->get<eng::Rigidbody>()) rb->addForce(pushDir * float(ShellOutForce));
        // The global counters and the flashes below are for the player's launchers only.
        if (!player) continue;
        if (name == "Bullet") {
          // Runs once per copy: a gun with two muzzle points spends twice here, while Ammo went
          // down by one.
          GlobalGameState::spend(GlobalGameState::c_bulletCount);
          // Flashes pair with muzzle points by index, and the list may be shorter or have gaps.
          if (k < muzzles.size() && muzzles[k]) muzzles[k]->play();
        } else if (name == "Missile") {
          GlobalGameState::spend(GlobalGameState::c_missileCount);
        }
      }
    }
  }

  if (audio && !SoundGun.empty()) audio->playOneShot(SoundGun[size_t(rnd.range(0, int(SoundGun.size())))]);
}

void WeaponLauncher::Unlock() {
  // The clock restarts even when no lock was held. With TimeToLock 2, an unlock at 10 s allows a
  // new lock only after 12 s.
  timetolockcount = world().time().time;
  target = nullptr;
}

void WeaponLauncher::update() {
  const float now = world().time().time;
  const float dt = world().time().deltaTime;
  if (eng::GameObject* t = TorqueObject.get()) {
    t->transform().rotate(torqueTemp * dt, eng::Space::Self);
    // The spin decays by a share of itself: at a 0.02 s frame, 600 degrees per second becomes 588.
    torqueTemp = eng::lerp(torqueTemp, eng::Vec3{0}, dt);
  }
  // Most launchers (guns, rocket pods) neither seek nor hold a lock: their pose is not read.
  eng::GameObject* held = target.get();
  if ((Seeker && timetolockcount + TimeToLock < now) || held) {
    const eng::Vec3 from = transform().position(), forward = transform().forward();
    // Before the lock time has passed nothing can be locked on, so nothing is looked at.
    if (Seeker && timetolockcount + TimeToLock < now)
      for (const std::string& tag : TargetTag)
        for (eng::GameObject* go : world().findAllWithTag(tag)) {
          float dist = 0;
          const float c = cosineTo(*go, from, forward, dist);
          // Each match overwrites the one before, so the last in tag and search order is kept, not
          // the nearest. The search repeats every frame, so the lock can move to another object.
          if (c >= AimDirection && dist < DistanceLock) target = go;
        }
    // Read again because the search above may have changed it. An existing lock is checked even
    // while the delay runs, and is dropped once it leaves the range or the cone.
    if (eng::GameObject* t = target.get()) {
      float dist = 0;
      const float c = cosineTo(*t, from, forward, dist);
      if (dist > DistanceLock || !(c > AimDirection)) Unlock();
    }
  }
  if (Reloading) {
    // Counts down: a 2 s reload begun at 10 s stands at (10 + 2 - 10.5) / 2 = 0.75 at 10.5 s.
    ReloadingProcess = (reloadTimeTemp + ReloadTime - now) / ReloadTime;
    if (now >= reloadTimeTemp + ReloadTime) {
      Reloading = false;
      if (audio && SoundReloaded) audio->playOneShot(SoundReloaded);
      Ammo = AmmoMax;
    }
  } else if (Ammo <= 0) {
    // Running dry also costs the lock, and the lock delay then runs alongside the reload.
    Unlock();
    Reloading = true;
    reloadTimeTemp = now;
    if (audio && SoundReloading) audio->playOneShot(SoundReloading);
  }
}

void WeaponLauncher::DrawTargetLockon(eng::Transform& aimtarget, bool locked) {
  // A time scale of 0 means the game is paused, so the markers are hidden too.
  if (!ShowHUD || world().time().timeScale == 0) return;
  eng::Camera* cam = nullptr;
  // The jet's camera is taken here without the active check that aimCamera makes; aimCamera is the
  // fallback.
  if (eng::Transform* t = camTransform.get()) cam = t->gameObject().get<eng::Camera>();
  if (!cam) cam = aimCamera();
  if (!cam) return;
  const eng::Asset<eng::Texture>& tex = locked ? TargetLockedTexture : TargetLockOnTexture;
  if (!tex) return;
  const eng::Vec3 s = cam->worldToScreenPoint(aimtarget.position());
  if (s.z <= 0) return;  // behind the camera
  const int w = tex->width, h = tex->height;
  // Screen y grows upward but GUI y grows downward, hence the flip. On a screen 1080 high, a point
  // at y 700 with a 64-pixel marker gives a top edge of 1080 - 700 - 32 = 348.
  eng::Gui::of(world()).drawTexture(
      eng::Rect{float(int(s.x) - w / 2), float(eng::Screen::height() - int(s.y) - h / 2), float(w), float(h)}, tex);
}

void WeaponLauncher::onGUI() {
  if (!Seeker) return;
  if (eng::GameObject* t = target.get()) DrawTargetLockon(t->transform(), true);
  const eng::Vec3 from = transform().position(), forward = transform().forward();
  for (const std::string& tag : TargetTag)
    for (eng::GameObject* go : world().findAllWithTag(tag)) {
      float dist = 0;
      // The marker cone is wider than the lock cone: with AimDirection 0.8, candidates show from
      // cosine 0.7, about 46 degrees off the nose against 37 for a lock.
      if (cosineTo(*go, from, forward, dist) >= AimDirection - 0.1f && dist < DistanceLock)
        DrawTargetLockon(go->transform(), false);
    }
}

void WeaponLauncher::describe(eng::Describe<WeaponLauncher>& d) {
  d.base<WeaponBase>()
      .field("pl", &WeaponLauncher::pl)
      .field("MissileOuter", &WeaponLauncher::MissileOuter)
      .field("Missile", &WeaponLauncher::Missile)
      .field("FireRate", &WeaponLauncher::FireRate)
      .field("Spread", &WeaponLauncher::Spread)
      .field("ForceShoot", &WeaponLauncher::ForceShoot)
      .field("NumBullet", &WeaponLauncher::NumBullet)
      .field("Ammo", &WeaponLauncher::Ammo)
      .field("AmmoMax", &WeaponLauncher::AmmoMax)
      .field("InfinityAmmo", &WeaponLauncher::InfinityAmmo)
      .field("ReloadTime", &WeaponLauncher::ReloadTime)
      .field("ShowHUD", &WeaponLauncher::ShowHUD)
      .field("TargetLockOnTexture", &WeaponLauncher::TargetLockOnTexture)
      .field("TargetLockedTexture", &WeaponLauncher::TargetLockedTexture)
      .field("DistanceLock", &WeaponLauncher::DistanceLock)
      .field("TimeToLock", &WeaponLauncher::TimeToLock)
      .field("AimDirection", &WeaponLauncher::AimDirection)
      .field("Seeker", &WeaponLauncher::Seeker)
      .field("Shell", &WeaponLauncher::Shell)
      .field("ShellLifeTime", &WeaponLauncher::ShellLifeTime)
      .field("ShellOuter", &WeaponLauncher::ShellOuter)
      .field("ShellOutForce", &WeaponLauncher::ShellOutForce)
      .field("SoundGun", &WeaponLauncher::SoundGun)
      .field("SoundReloading", &WeaponLauncher::SoundReloading)
      .field("SoundReloaded", &WeaponLauncher::SoundReloaded)
      .field("muzzles", &WeaponLauncher::muzzles)
      .field("timetolockcount", &WeaponLauncher::timetolockcount)
      .field("nextFireTime", &WeaponLauncher::nextFireTime)
      .field("target", &WeaponLauncher::target)
      .field("torqueTemp", &WeaponLauncher::torqueTemp)
      .field("reloadTimeTemp", &WeaponLauncher::reloadTimeTemp)
      .field("Reloading", &WeaponLauncher::Reloading)
      .field("ReloadingProcess", &WeaponLauncher::ReloadingProcess)
      .field("player", &WeaponLauncher::player)
      .field("camTransform", &WeaponLauncher::camTransform)
      .field("currentOuter", &WeaponLauncher::currentOuter)
      .method("Shoot", &WeaponLauncher::Shoot)
      .method("Unlock", &WeaponLauncher::Unlock);
}

}  // namespace game
