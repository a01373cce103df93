/*
 * Runs a gunman as one endless sequence, started on waking, that every half second looks up the
 * player's forms and, for an active one within `limit`, does damage, plays the shot and turns
 * toward it. Contacts arrive beside it: a round's tag sets isdead, which ends the sequence the
 * next time its loop comes round. The checks only turn the muzzle flash off; the shootStart event
 * is what turns it on.
 */
#include "enemies/terrorist_attack.h"

#include "enemies/terrorist_animator_names.h"
#include "engine/anim/animator_contract.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "state/game_manager.h"
#include "state/player_form.h"
#include "state/player_health_manager.h"

namespace game {

ENG_REGISTER(TerroristAttack);
// Runs at program start. The lambda repeats the child lookup of awake(), so the names are checked
// against the controller the gunman will really use.
static const bool kTerroristNamesRegistered = eng::registerAnimatorContract<TerroristAttack>(
    "animator",
    [](TerroristAttack& t) -> const eng::AnimatorController* {
      eng::Animator* a = t.gameObject().getInChildren<eng::Animator>(true);
      return a ? a->controller.get() : nullptr;
    },
    {{terrorist_anim::shootStart, terrorist_anim::isDie}, {}, {}});

namespace {
bool isActive(const eng::Transform* t) { return t && t->gameObject().activeInHierarchy(); }
}  // namespace

void TerroristAttack::awake() {
  shootParticle = gameObject().getInChildren<eng::ParticleEmitter>(true);
  terroristAnim = gameObject().getInChildren<eng::Animator>(true);
  startSequence(checkDistance());
}

void TerroristAttack::flash(bool on) {
  if (shootParticle) shootParticle->emit = on;
}

void TerroristAttack::shootStart(int i) { flash(i < 2); }

void TerroristAttack::hurt(eng::Transform& form) {
  // The health component sits on the form, or on a part of it.
  if (PlayerHealthManager* h = form.gameObject().getInChildren<PlayerHealthManager>()) h->OnDamageBullet();
}

void TerroristAttack::formsNow(eng::Transform*& robo, eng::Transform*& car) {
  robo = Robo.get();
  car = Car.get();
  // Below, only an unset form is filled in. With Robo unset and the vehicle in play, robo stays
  // null and isActive() skips its branch.
  if (Robo && Car) return;
  // The robot is the form named "Player"; any other form in play is the vehicle.
  if (eng::Transform* inPlay = activePlayerTransform(world())) {
    const bool isRobot = inPlay->gameObject().name == "Player";
    if (!Robo && isRobot) robo = inPlay;
    if (!Car && !isRobot) car = inPlay;
  }
}

eng::Sequence TerroristAttack::checkDistance() {
  eng::AudioSource* sound = nullptr;
  auto setShoot = [this](bool v) {
    if (terroristAnim) terroristAnim->setBool(terrorist_anim::shootStart, v);
  };
  for (;;) {
    // Ends the sequence for good, since only awake() starts it.
    if (GameManager::Instance().isLost() || isdead) co_return;
    co_await eng::wait(0.5f);
    sound = gameObject().get<eng::AudioSource>();
    eng::Transform *robo = nullptr, *car = nullptr;
    formsNow(robo, car);
    if (isActive(robo)) {
      if (glm::distance(robo->position(), transform().position()) < limit) {
        hurt(*robo);
        setShoot(true);
        transform().lookAt(robo->position());
        if (sound) sound->play();
      } else {
        flash(false);
        if (sound) sound->stop();
        setShoot(false);
      }
    }
    // Comes after the robot's branch, so with both forms active this result is the one left in the
    // animator and the sound.
    if (isActive(car)) {
      if (glm::distance(car->position(), transform().position()) < limit) {
        setShoot(true);
        hurt(*car);
        if (sound) sound->play();
        eng::Vec3 to = car->position() - transform().position();
        // Flattened so that a height difference does not tilt the body. The turn factor follows
        // the frame time: at 0.01 s it is 0.5, half of the remaining turn per check.
        to.y = 0;
        transform().setRotation(
            eng::slerp(transform().rotation(), eng::lookRotation(to), 50 * world().time().deltaTime));
      } else {
        if (sound) sound->stop();
        flash(false);
        setShoot(false);
      }
    }
  }
}

void TerroristAttack::onTriggerEnter(eng::Collider& other) {
  // Only gameObject is filled in, the one member onCollisionEnter reads.
  eng::Collision c;
  c.gameObject = &other.gameObject();
  onCollisionEnter(c);
}

void TerroristAttack::onCollisionEnter(const eng::Collision& c) {
  if (isdead || !c.gameObject) return;
  const std::string& tag = c.gameObject->tag;
  if (tag != "Bullet" && tag != "bullet" && tag != "missile") return;
  flash(false);
  if (terroristAnim) terroristAnim->setBool(terrorist_anim::isDie, true);
  if (shootParticle) world().destroy(*shootParticle, 1);
  isdead = true;
  if (eng::BoxCollider* box = gameObject().get<eng::BoxCollider>()) box->setEnabled(false);
  if (eng::AudioSource* s = gameObject().get<eng::AudioSource>()) s->stop();
}

void TerroristAttack::describe(eng::Describe<TerroristAttack>& d) {
  d.field("Robo", &TerroristAttack::Robo)
      .field("Car", &TerroristAttack::Car)
      .field("limit", &TerroristAttack::limit)
      .field("isdead", &TerroristAttack::isdead)
      .method("shootStart", &TerroristAttack::shootStart);
}

}  // namespace game
