/*
 * Drives a ground walker from detection to death. Each update picks a target, turns and fires by
 * the state the previous update left in isInRange and attack, then measures the distance and sets
 * that state for the next one. burst keeps the rhythm of fire and rest, and shoot spends a single
 * bullet. Hits come in through ApplyDamage or TakeDamage and end in OnDeath, which removes this
 * component but leaves the object in the scene.
 */
#include "enemies/enemy_script.h"

#include "enemies/walker_contract.h"
#include "engine/anim/animator_contract.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/kit/minimap_marker.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "state/damage_messages.h"
#include "state/level_manager.h"
#include "state/player_form.h"
#include "weapons/damage_control.h"

namespace game {

ENG_REGISTER(EnemyScript);
static const bool kWalkerNamesRegistered = eng::registerAnimatorContract<EnemyScript>(
    "newRobot",
    [](EnemyScript& e) -> const eng::AnimatorController* {
      eng::Animator* a = e.newRobot ? e.newRobot->get<eng::Animator>() : nullptr;
      return a ? a->controller.get() : nullptr;
    },
    {{walker::param::walk, walker::param::fire, walker::param::die}, {}, {}});

void EnemyScript::ClassFields::describe(eng::Describe<ClassFields>& d) { d.field("attack", &ClassFields::attack); }

namespace {
bool isActive(const eng::Ref<eng::Transform>& t) { return t && t->gameObject().activeInHierarchy(); }
}  // namespace

void EnemyScript::awake() {
  myTransform = &transform();
  if (eng::Transform* bar = transform().find("enemyhealth")) {
    // Both slots start empty, so a bar with fewer than two children leaves null entries, which
    // TakeDamage and OnDeath test for.
    enemyhealtsprite.assign(2, nullptr);
    for (int i = 0; i < 2 && i < bar->childCount(); ++i) enemyhealtsprite[size_t(i)] = bar->child(i);
  }
  myaudio = gameObject().get<eng::AudioSource>();
  BulletPos = transform().find("Turret/bulletPos");
  if (newRobot) robotAnimator = newRobot->get<eng::Animator>();
  attack = false;
  nav = gameObject().get<eng::NavMeshAgent>();
  if (nav) nav->speed = walker::kAgentSpeed;
}

// The robot form wins over the vehicle when both are active. If both are set but neither is
// active, playermain keeps its earlier value.
void EnemyScript::chooseTarget() {
  if (isActive(player))
    playermain = player;
  else if (isActive(carplayer))
    playermain = carplayer;
  else if (!player || !carplayer)
    // A form the designer left unset is whichever form is in play now.
    if (eng::Transform* inPlay = activePlayerTransform(world())) playermain = inPlay;
}

// The value of `which` indexes both kNames and animSlots_, so the order Walk, Fire, Die must match
// the names here.
void EnemyScript::setAnim(Anim which, bool v) {
  static constexpr std::string_view kNames[] = {walker::param::walk, walker::param::fire, walker::param::die};
  if (eng::Animator* a = robotAnimator.get()) a->setBool(kNames[which], animSlots_[which], v);
}

void EnemyScript::update() {
  if (isdead) return;
  chooseTarget();
  eng::Transform* target = playermain.get();
  if (!target) return;
  const float dt = world().time().deltaTime;
  // Turning in place and firing move neither this enemy nor its target: both positions are
  // read once for the whole step.
  const eng::Vec3 targetAt = target->position(), here = transform().position();
  if (isInRange) {
    eng::Vec3 to = targetAt - here;
    // Height is dropped so the walker turns on the level and does not tilt toward a higher or
    // lower target.
    to.y = 0;
    const eng::Quat want = eng::lookRotation(to, transform().up());
    transform().setRotation(eng::slerp(transform().rotation(), want, 20 * dt));
    if (attack) burst();
  }
  if (isdead) return;
  playerPos = targetAt - here;
  playerPoint = glm::length(playerPos);
  // Squared, to match the thresholds: a shootableDistance of 80 is about 8.9 m, and a maxRange of
  // 0 detects nothing.
  const float sq = glm::dot(playerPos, playerPos);
  if (sq < maxRange) {
    isInRange = true;
    // attack still holds its value from before this step's range test, so a walker entering
    // shooting range may get one more chase order before it stops.
    if (attack) {
      if (nav) nav->stop();
    } else {
      if (nav) {
        nav->resume();
        nav->setDestination(targetAt);
      }
      setAnim(Fire, false);
      setAnim(Walk, true);
    }
    // Returning here keeps the Fire animation that shoot switched on; the lines below would clear
    // it.
    if (sq < shootableDistance) {
      attack = true;
      return;
    }
    attack = false;
    setAnim(Fire, false);
    setAnim(Walk, true);
  } else {
    isInRange = false;
    if (nav) nav->stop();
    setAnim(Fire, false);
    setAnim(Walk, false);
  }
}

// restFlag false means firing. With the defaults, a burst begun at 10 s shoots at once and just
// after 10.5; the next shot would fall due after 11, but by then the rest has begun, and it lasts
// until just after 13.
void EnemyScript::burst() {
  const float now = world().time().time;
  if (now - lastRestTime > shootRestTime && restFlag) {
    restFlag = false;
    shootingTime = now;
  } else if (now - shootingTime > shootDuringTime && !restFlag) {
    restFlag = true;
    lastRestTime = now;
  }
  if (!restFlag && now - lastShootTime > shootInterval) shoot();
}

void EnemyScript::shoot() {
  // Set before the checks below, so a walker without a muzzle or bullet template still waits out
  // shootInterval between tries.
  lastShootTime = world().time().time;
  setAnim(Fire, true);
  setAnim(Walk, false);
  eng::Transform* look = isActive(player) ? player.get() : carplayer ? carplayer.get() : playermain.get();
  if (newRobot && look)
    if (eng::Transform* pivot = newRobot->transform().parent()) pivot->lookAt(look->position());
  eng::Transform* target = playermain.get();
  eng::Transform* muzzle = BulletPos.get();
  eng::GameObject* tmpl = bullet.get();
  if (!target || !muzzle || !tmpl) return;
  const eng::Vec3 aim = target->position() + eng::Vec3{0, 2, 0};
  // The error is in metres at the target, so its angle shrinks with distance: 3 m sideways is
  // about 21 degrees at 8 m and 6 at 30 m.
  const eng::Vec3 dir = aim - muzzle->position() + world().random().insideUnitSphere() * rndRange;
  world().instantiate(*tmpl, muzzle->position(), eng::lookRotation(dir));
}

void EnemyScript::ApplyDamage(int damage) {
  if (const DamageControl* relay = gameObject().get<DamageControl>(); relay && !relay->isDestroyed()) return;
  TakeDamage(damage, nullptr);
}

void EnemyScript::TakeDamage(int damage, eng::GameObject*) {
  if (isdead) return;
  setAnim(Fire, false);
  health -= float(damage);
  for (auto& s : enemyhealtsprite)
    if (s) s->setLocalScale(eng::Vec3{health / 100.f, 0.95f, 1});
  if (health <= 0 && !isdead) {
    // Set before OnDeath, so a further hit during the death returns at the top and the objective
    // is counted once.
    isdead = true;
    OnDeath();
  }
}

// It has no guard of its own: each call that finds a LevelManager lowers Objectives, so it relies
// on the isdead test in TakeDamage.
void EnemyScript::OnDeath() {
  if (LevelManager* lm = world().findObjectOfType<LevelManager>()) {
    lm->Objectives -= 1;
    lm->OnLevelCheck();
    // Tested after the decrement: the death that takes the count from 2 to 1 reveals the rescue
    // hint and the rescue object's first child.
    if (lm->Objectives == 1) {
      if (eng::GameObject* canvas = world().findWithTag(walker::kCanvasTag);
          canvas && canvas->transform().childCount() > walker::kRescueHintChild)
        canvas->transform().child(walker::kRescueHintChild)->gameObject().setActive(true);
      if (eng::GameObject* rescue = world().findWithTag(walker::kRescueTag);
          rescue && rescue->transform().childCount() > 0)
        rescue->transform().child(0)->gameObject().setActive(true);
    }
  }
  if (myaudio) myaudio->play();
  if (GpBg) GpBg->setActive(true);
  if (Ambiance) Ambiance->setActive(true);
  if (War) War->setActive(false);
  if (!enemyhealtsprite.empty() && enemyhealtsprite[0])
    if (eng::Transform* bar = enemyhealtsprite[0]->parent()) bar->gameObject().setActive(false);
  // The marker sits on the enemy's holder; our walker carries its own, which goes as well.
  if (eng::Transform* p = transform().parent())
    if (eng::MinimapMarker* m = p->gameObject().get<eng::MinimapMarker>()) world().destroyImmediate(*m);
  if (eng::MinimapMarker* m = gameObject().get<eng::MinimapMarker>()) world().destroyImmediate(*m);
  if (robotAnimator) robotAnimator->applyRootMotion = true;
  setAnim(Fire, false);
  setAnim(Die, true);
  // A body that keeps walking after its death would slide across the ground.
  if (nav) nav->stop();
  if (eng::Rigidbody* rb = gameObject().get<eng::Rigidbody>()) world().destroy(*rb);
  for (eng::Collider* c : gameObject().getAllInChildren<eng::Collider>(true)) c->setEnabled(false);
  // Only the component goes; the object stays as the body, without its rigid body and with its
  // colliders off.
  world().destroy(*this);
}

void EnemyScript::describe(eng::Describe<EnemyScript>& d) {
  d.field("health", &EnemyScript::health)
      .field("robot", &EnemyScript::robot)
      .field("newRobot", &EnemyScript::newRobot)
      .field("player", &EnemyScript::player)
      .field("carplayer", &EnemyScript::carplayer)
      .field("playermain", &EnemyScript::playermain)
      .field("enemyhealtsprite", &EnemyScript::enemyhealtsprite)
      .field("myaudio", &EnemyScript::myaudio)
      .field("isdead", &EnemyScript::isdead)
      .field("GpBg", &EnemyScript::GpBg)
      .field("Ambiance", &EnemyScript::Ambiance)
      .field("War", &EnemyScript::War)
      .field("bullet", &EnemyScript::bullet)
      .field("rndRange", &EnemyScript::rndRange)
      .field("shootInterval", &EnemyScript::shootInterval)
      .field("shootDuringTime", &EnemyScript::shootDuringTime)
      .field("shootRestTime", &EnemyScript::shootRestTime)
      .field("shootableDistance", &EnemyScript::shootableDistance)
      .field("lastRestTime", &EnemyScript::lastRestTime)
      .field("shootingTime", &EnemyScript::shootingTime)
      .field("lastShootTime", &EnemyScript::lastShootTime)
      .field("restFlag", &EnemyScript::restFlag)
      .field("BulletPos", &EnemyScript::BulletPos)
      .field("maxRange", &EnemyScript::maxRange)
      .field("playerPos", &EnemyScript::playerPos)
      .field("playerPoint", &EnemyScript::playerPoint)
      .field("isInRange", &EnemyScript::isInRange)
      .method(std::string(damage_message::ApplyDamage), &EnemyScript::ApplyDamage);
}

}  // namespace game
