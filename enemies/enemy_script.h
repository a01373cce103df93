// A walking enemy robot: it chases the player form in play over the navigation mesh once the
// player is inside maxRange (a squared distance), stands and fires bursts of bullets from its
// turret inside shootableDistance (squared too), takes damage through the damage door (the
// "ApplyDamage" message, or the hits its DamageControl hands on), and at death lowers the
// level's Objectives once, plays its death and leaves its body. The class-wide `attack` flag
// is shared by every walker of the scene (a process object, listed by --inspect as
// "EnemyScript").
#pragma once

#include <array>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/process.h"
#include "engine/core/reflect.h"
#include "engine/nav/nav_mesh_agent.h"
#include "state/damageable.h"

namespace game {

/// Ground enemy walker.
class EnemyScript : public eng::Behaviour, public Damageable {
 public:
  float health = 100;                   ///< hit points
  eng::Ref<eng::GameObject> robot;      ///< not read
  eng::Ref<eng::GameObject> newRobot;   ///< animated model ("fire", "walk", "die"); its parent aims
  eng::Ref<eng::Transform> player;      ///< the player's robot form; the form in play when unset
  eng::Ref<eng::Transform> carplayer;   ///< the player's vehicle form; the form in play when unset
  eng::Ref<eng::Transform> playermain;  ///< current target
  std::vector<eng::Ref<eng::Transform>> enemyhealtsprite{2};  ///< the two bar sprites under "enemyhealth"
  eng::Ref<eng::AudioSource> myaudio;                         ///< death sound
  bool isdead = false;                                        ///< set once at death
  eng::Ref<eng::GameObject> GpBg;                             ///< shown at death; optional
  eng::Ref<eng::GameObject> Ambiance;                         ///< shown at death; optional
  eng::Ref<eng::GameObject> War;                              ///< hidden at death; optional
  eng::Ref<eng::GameObject> bullet;                           ///< bullet template, one copy per shot
  float rndRange = 3;                                         ///< radius of the aim error, metres
  float shootInterval = 0.5f;                                 ///< seconds between shots in a burst
  float shootDuringTime = 1;                                  ///< seconds of a burst
  float shootRestTime = 2;                                    ///< seconds of rest between bursts
  float shootableDistance = 80;                               ///< attack threshold, SQUARED metres
  eng::Ref<eng::Transform> BulletPos;                         ///< muzzle: "Turret/bulletPos"
  float maxRange = 0;                                         ///< detection threshold, SQUARED metres
  bool isInRange = false;                                     ///< the target is inside maxRange

  /// The storage of the class-wide fields: one per process, cleared at every reset.
  struct ClassFields {
    bool attack = false;

    static constexpr const char* kProcessName = "EnemyScript";
    static void describe(eng::Describe<ClassFields>& d);
  };
  static ClassFields& classFields() { return eng::processObject<ClassFields>(); }
  static inline bool& attack = classFields().attack;  ///< some walker is close enough to shoot (shared by all)

  /// Takes `damage`; the hit that empties health starts the death.
  void TakeDamage(int damage, eng::GameObject* source) override;
  bool IsDead() const override { return isdead; }
  /// The "ApplyDamage" message. A DamageControl on the same object receives the same message
  /// and hands the hit on to this walker, so the walker leaves such a hit to it and is hurt
  /// once; without one it takes the hit itself.
  void ApplyDamage(int damage);
  /// The death: objectives, sound, objects, bar, marker, animation, colliders, component.
  void OnDeath();

  void awake() override;
  void update() override;
  static void describe(eng::Describe<EnemyScript>& d);

 private:
  void burst();
  void shoot();
  void chooseTarget();
  // The walk, fire and die switches of the model's animator, each with the place where it
  // was last found.
  enum Anim { Walk, Fire, Die };
  void setAnim(Anim which, bool v);

  eng::Ref<eng::Transform> myTransform;
  float lastRestTime = 0;
  float shootingTime = 0;
  float lastShootTime = 0;
  bool restFlag = false;
  eng::Ref<eng::Animator> robotAnimator;
  eng::Animator::ParameterSlot animSlots_[3];
  eng::Ref<eng::NavMeshAgent> nav;
  eng::Vec3 playerPos{0};
  float playerPoint = 0;
};

}  // namespace game
