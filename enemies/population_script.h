// A walker of a level's crowd: it turns a quarter turn whenever the line between its "start"
// and "end" children is blocked, and dies at its first contact with anything (a round, the
// player's robot or vehicle, another walker). Its walk forward comes from its animation.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"
#include "engine/physics/collision.h"

namespace game {

/// A crowd walker.
class PopulationScript : public eng::Behaviour {
 public:
  eng::Ref<eng::Transform> startpoint;  ///< the child "start": one end of the sensor line
  eng::Ref<eng::Transform> endpoint;    ///< the child "end": the other end
  eng::RaycastHit hit;                  ///< the last sensor result
  eng::Ref<eng::Animator> myanimator;   ///< its animator, with a state named "death"

  bool IsDead() const { return isdead; }

  void start() override;
  void update() override;
  void onCollisionEnter(const eng::Collision& c) override;
  void onTriggerEnter(eng::Collider& other) override;
  static void describe(eng::Describe<PopulationScript>& d);

 private:
  void die();
  bool isdead = false;
};

}  // namespace game
