/*
 * Flies the jet in the physics step, fires in the frame update and takes damage on contact.
 * fixedUpdate() merges the touch controls with JetInput, pushes the rigidbody and turns the node
 * toward the attitude kept in euler. The fire buttons only set flags, which update() reads each
 * frame to call a launcher. Solid contacts and triggers share one path: onCollisionEnter() applies
 * the damage, then afterContact() reads the health from the GameManager and chooses between smoke
 * and wreck.
 */
#include "vehicles/player_control.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/kit/touch_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/particle_system.h"
#include "engine/ui/text.h"
#include "state/game_manager.h"
#include "state/hitted_gui.h"
#include "state/player_health_manager.h"
#include "vehicles/camera_shake.h"
#include "vehicles/camera_smooth_follow.h"
#include "vehicles/jet_input.h"
#include "weapons/weapon_launcher.h"

namespace game {

ENG_REGISTER(PlayerControl);

void PlayerControl::describe(eng::Describe<PlayerControl>& d) {
  d.field("turnSpeed", &PlayerControl::turnSpeed)
      .field("maxTurnLean", &PlayerControl::maxTurnLean)
      .field("maxTilt", &PlayerControl::maxTilt)
      .field("sensitivity", &PlayerControl::sensitivity)
      .field("forwardForce", &PlayerControl::forwardForce)
      .field("sideForce", &PlayerControl::sideForce)
      .field("normalizedSpeed", &PlayerControl::normalizedSpeed)
      .field("euler", &PlayerControl::euler)
      .field("touchCtrl", &PlayerControl::touchCtrl)
      .field("b_WeaponLauncher", &PlayerControl::b_WeaponLauncher)
      .field("m_WeaponLauncher", &PlayerControl::m_WeaponLauncher)
      .field("initAccel", &PlayerControl::initAccel)
      .field("healthPer", &PlayerControl::healthPer)
      .field("hittedGUI", &PlayerControl::hittedGUI)
      .field("deadObj", &PlayerControl::deadObj)
      .field("pEmitter", &PlayerControl::pEmitter)
      .field("myTransform", &PlayerControl::myTransform)
      .field("camShake", &PlayerControl::camShake)
      .field("isShootBullet", &PlayerControl::isShootBullet)
      .field("isShootMissile", &PlayerControl::isShootMissile)
      .field("muzzles", &PlayerControl::muzzles)
      .field("missileshootParticle", &PlayerControl::missileshootParticle)
      .method("EnableShootBullet", &PlayerControl::EnableShootBullet)
      .method("DisableShootBullet", &PlayerControl::DisableShootBullet)
      .method("EnableShootMissile", &PlayerControl::EnableShootMissile)
      .method("DisableShootMissile", &PlayerControl::DisableShootMissile);
}

void PlayerControl::awake() {
  myTransform = &transform();
  // The attitude starts from the placed rotation; whoever turns the jet later must set euler too,
  // or the next physics step turns it back.
  euler = transform().eulerAngles();
  if (!b_WeaponLauncher) {
    // The bullet launcher sits at "Player/weapon/Bullet" in the jet's
    // hierarchy.
    eng::Transform* root = transform().root();
    // The path is searched from the root only if that is named "Player"; otherwise, or if nothing
    // is found there, below this node.
    eng::Transform* t = root->gameObject().name == "Player" ? root->find("weapon/Bullet") : nullptr;
    if (!t) t = transform().find("weapon/Bullet");
    if (t) b_WeaponLauncher = t->gameObject().get<WeaponLauncher>();
  }
  // Taken without JetInput's share, so a stick held over at creation does not become part of the
  // neutral hold.
  initAccel = world().input().acceleration();
  if (eng::Transform* smoke = transform().find("Smoke")) pEmitter = smoke->gameObject().get<eng::ParticleEmitter>();
  jetInput = gameObject().get<JetInput>();
}

eng::Vec3 PlayerControl::tiltReading() const {
  eng::Vec3 a = const_cast<PlayerControl*>(this)->world().input().acceleration();
  if (const JetInput* j = jetInput.get()) a += j->extraTilt();
  return a;
}

void PlayerControl::EnableShootBullet() { isShootBullet = true; }

// Clearing the flag stops the calls to Shoot(); the flashes have to be switched off separately.
// The list may hold fewer than two entries.
void PlayerControl::DisableShootBullet() {
  isShootBullet = false;
  for (size_t i = 0; i < muzzles.size() && i < 2; ++i)
    if (eng::ParticleSystem* p = muzzles[i].get()) p->emission = false;
}

void PlayerControl::EnableShootMissile() { isShootMissile = true; }

void PlayerControl::DisableShootMissile() {
  isShootMissile = false;
  if (eng::ParticleSystem* p = missileshootParticle.get()) p->emission = false;
}

void PlayerControl::fixedUpdate() {
  const eng::Input& in = world().input();
  if (in.getKeyDown(eng::Key::Space)) isShootBullet = true;
  if (in.getKeyUp(eng::Key::Space)) DisableShootBullet();

  eng::Transform& tr = transform();
  eng::Vec3 p = tr.position();
  // Moves only the position back to the edge; the velocity is left alone.
  if (p.z > 1000 || p.z < -1000 || p.x > 1000 || p.x < -1000) {
    p.z = eng::clamp(p.z, -1000, 1000);
    p.x = eng::clamp(p.x, -1000, 1000);
    tr.setPosition(p);
  }

  const float dt = world().time().fixedDeltaTime;
  eng::Rigidbody* rb = gameObject().get<eng::Rigidbody>();
  eng::TouchController* touch = touchCtrl.get();
  float v = touch ? touch->getAxis("Vertical") : 0.f;
  float m = touch ? touch->getAxis("Mouse X") : 0.f;
  if (const JetInput* j = jetInput.get()) {
    // The touch value wins; JetInput is asked only where touch reads exactly 0, so the two never
    // add up.
    if (v == 0) v = j->thrust();
    if (m == 0) m = j->side();
  }
  float thrust = normalizedSpeed * forwardForce * dt * v;
  if (rb) {
    // Braking gets half the force: with the default factors and a 0.02 s step, v = 1 gives 0.2 and
    // v = -1 gives -0.1.
    rb->addForce(tr.forward() * (v > 0 ? thrust : thrust * 0.5f));
    // A positive m pushes to the left, which is why JetInput::side() negates its key axis.
    if (m != 0) rb->addForce(tr.right() * -(m * sideForce * dt));
  }

  eng::Vec3 a = tiltReading() - initAccel;
  // Yaw adds up step after step while the tilt lasts, whereas bank and pitch ease toward an angle
  // set by the tilt. At the defaults a sideways tilt of 0.2 g turns 2 degrees per step and aims
  // for a bank of -10 degrees, closing 2% of the gap in each 0.02 s step.
  euler.y += a.x * turnSpeed;
  euler.z = eng::lerp(euler.z, -a.x * maxTurnLean, dt);
  euler.x = eng::lerp(euler.x, a.y * maxTilt, dt);
  tr.setRotation(eng::slerp(tr.rotation(), eng::euler(euler), eng::clamp01(sensitivity)));

  p = tr.position();
  if (p.y > 200 || p.y < 0) {
    p.y = eng::clamp(p.y, 0, 200);
    tr.setPosition(p);
  }
}

void PlayerControl::update() {
  // Bullets come first: with both buttons held, the missile launcher waits until the bullet button
  // is released.
  if (isShootBullet) {
    if (WeaponLauncher* w = b_WeaponLauncher.get()) w->Shoot();
  } else if (isShootMissile) {
    if (WeaponLauncher* w = m_WeaponLauncher.get()) w->Shoot();
  }
}

void PlayerControl::onCollisionEnter(const eng::Collision& c) {
  // Once the crash is decided, further contacts must not spawn a second wreck.
  if (crashed || !c.gameObject) return;
  const eng::GameObject& other = *c.gameObject;
  PlayerHealthManager* health = gameObject().get<PlayerHealthManager>();
  // Projectiles are told apart by their exact object names, "(Clone)" included; under another name
  // a round does no damage here unless it is tagged "buildings".
  if (other.name == "bullet_enemy(Clone)" || other.name == "bullet_enemy air(Clone)") {
    eng::log("Collide With Bullet");
    if (health) health->OnDamage();
    if (HittedGUI* h = hittedGUI.get()) h->HittedBullet();
  } else if (other.name == "bullet_minirocket(Clone)") {
    eng::log("Collide With MiniRocket");
    if (health) health->OnDamage();
    if (CameraShake* s = camShake.get()) s->shake = 0.6f;
  } else if (other.tag == "buildings") {
    eng::log("Collide With Building");
    if (health) health->OnDamage();
  }
  // Runs after harmless contacts too, so health lost by other means also takes effect at the next
  // touch.
  afterContact();
}

// Fills in a collision without contact data or speed, which is enough because onCollisionEnter()
// looks only at the game object.
void PlayerControl::onTriggerEnter(eng::Collider& other) {
  eng::Collision c;
  c.collider = &other;
  c.gameObject = &other.gameObject();
  c.rigidbody = other.attachedRigidbody();
  c.transform = c.rigidbody ? &c.rigidbody->transform() : &other.transform();
  onCollisionEnter(c);
}

void PlayerControl::afterContact() {
  const float health = GameManager::Instance().playerhealthamount;
  if (health <= 0) {
    eng::log("Plane Crash");
    crashed = true;
    eng::GameObject* wreck = nullptr;
    if (eng::GameObject* tmpl = deadObj.get())
      wreck = world().instantiate(*tmpl, transform().position(), transform().rotation());
    // The camera is moved to the wreck before the jet is destroyed; without a wreck its target is
    // cleared, so it does not keep following the jet.
    if (eng::GameObject* cam = world().findWithTag("Jet"))
      if (auto* follow = cam->get<CameraSmoothFollow>()) follow->Target = wreck ? &wreck->transform() : nullptr;
    world().destroy(gameObject());
    return;
  }
  // Full health is the level's starting health, 1.
  eng::ParticleEmitter* smoke = pEmitter.get();
  if (!smoke) return;
  // The lower limit is tested first because such a health also passes the second test: 0.1 smokes
  // heavily, 0.25 lightly. From a third upward the emitter is left as it is.
  if (health < 1.f / 6.f) {
    smoke->emit = true;
    smoke->minEmission = 50;
    smoke->maxEmission = 100;
  } else if (health < 1.f / 3.f) {
    smoke->emit = true;
    smoke->minEmission = 20;
    smoke->maxEmission = 40;
  }
}

}  // namespace game
