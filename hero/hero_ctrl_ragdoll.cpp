// Ragdoll, physics state and inverse kinematics of HeroCtrl: a long fall (or a forced start)
// hands the limbs to the simulation with the robot's momentum, the PhysX state keeps the robot
// over the tumbling skeleton until it rests on the ground, then the robot turns toward it and
// gets up; foot placement on uneven ground while standing, and the aim look in Combat.
#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "hero/hero_animator_names.h"
#include "hero/hero_ctrl.h"

namespace game {

namespace {

namespace param = robot_anim::param;
namespace tag = robot_anim::tag;

// The robot's own colliders sit on layer 8; its limbs never hit one another while they tumble.
constexpr int kLimbLayer = 8;

// The limbs the ragdoll moves: every node of the robot that carries a body, except the
// robot's own node. (The robot sits under a rig here, so "not the top node of the
// hierarchy" would count the robot itself among its limbs.)
template <class Fn>
void forEachLimb(HeroCtrl& hero, Fn&& fn) {
  for (const eng::Ref<eng::Transform>& bone : hero.bones) {
    eng::Transform* t = bone.get();
    if (!t || t == &hero.transform()) continue;
    if (eng::Rigidbody* body = t->gameObject().get<eng::Rigidbody>()) fn(*body, t->gameObject().get<eng::Collider>());
  }
}

}  // namespace

void HeroCtrl::StartRagdoll() {
  startRagdoll = true;
  if (a) {
    a->cullingMode = eng::AnimatorCullingMode::AlwaysAnimate;
    a->setEnabled(false);
  }
  eng::Vec3 launch = rb ? rb->velocity() : eng::Vec3(0);
  launch += transform().forward() * v * 2.f + transform().right() * h * 2.f;
  launch.y -= 3;
  if (rb) rb->setIsKinematic(true);
  eng::Physics::of(world()).ignoreLayerCollision(kLimbLayer, kLimbLayer, true);
  forEachLimb(*this, [&](eng::Rigidbody& body, eng::Collider* c) {
    body.setIsKinematic(false);
    if (c) {
      // Our limb colliders rest switched off while the robot is animated, not only as triggers.
      c->setEnabled(true);
      c->setIsTrigger(false);
    }
    body.setDrag(0);
    body.setVelocity(launch);
  });
  startRagdoll = false;
  startSequence(JustHolster());
  baseState = BaseState::PhysX;
}

void HeroCtrl::_PhysX() {
  if (endRagdoll) EndRagdoll(1);
  eng::Transform* root = rootBone.get();
  if (!root) return;
  const eng::Vec3 p = root->position();
  const float dt = world().time().deltaTime;
  transform().setPosition(eng::lerp(transform().position(), p, dt * 100));
  root->setPosition(p);
  eng::Rigidbody* rootBody = root->gameObject().get<eng::Rigidbody>();
  const float speed = rootBody ? rootBody->speed() : 0.f;
  if (speed <= endRagForce && grounded) {
    const float tilt = eng::angle(root->forward() - transform().up(), root->forward());
    if (tilt >= 40) {
      if (a) a->setInt(param::RandomM, 0);
      MainRotationRagDoll(2);
      EndRagdoll(0);
    } else {
      if (rootBody) rootBody->setVelocity(eng::Vec3(0));
      if (a) a->setInt(param::RandomM, 1);
      MainRotationRagDoll(-2);
      EndRagdoll(1);
    }
  } else if (doClimb) {
    MainRotationRagDoll(-2);
    EndRagdoll(1);
  }
}

void HeroCtrl::MainRotationRagDoll(float f) {
  eng::Transform* root = rootBone.get();
  if (!root) return;
  eng::Vec3 target = root->position() + root->right() * f;
  target.y = transform().position().y;
  transform().lookAt(target, eng::Vec3(0, 1, 0));
}

void HeroCtrl::EndRagdoll(int s) {
  if (rb) rb->setIsKinematic(false);
  forEachLimb(*this, [&](eng::Rigidbody& body, eng::Collider* c) {
    body.setIsKinematic(true);
    if (c) {
      c->setIsTrigger(true);
      c->setEnabled(false);
    }
  });
  if (a) {
    a->setEnabled(true);
    a->cullingMode = eng::AnimatorCullingMode::CullUpdateTransforms;
    a->setBool(param::StandUp, true);
    a->setInt(param::RandomM, s);
  }
  endRagdoll = false;
  baseState = BaseState::Base;
}

void HeroCtrl::FeetPlacementIK() {
  if (!a || a->layerCount() < 2) return;
  if (!useIdleFeetPlacement) {
    if (a->getLayerWeight(1) != 0) a->setLayerWeight(1, 0);
    return;
  }
  // The feet are pulled to their marks only in a frame that sets them (as a fresh IK pass
  // would have it): on level ground, in the air or on the move they hang as animated.
  a->setIKPositionWeight(eng::AvatarIKGoal::LeftFoot, 0);
  a->setIKPositionWeight(eng::AvatarIKGoal::RightFoot, 0);
  if (!grounded || !st.isTag(tag::MoveTree)) return;
  const float w = a->getLayerWeight(1);
  const float dt = world().time().deltaTime;
  // The blend is kept within [0, 1]: a step of dt + 0.1 from 0.95 would leave it at 1.07.
  if (h == 0 && v == 0) {
    if (w < 1) a->setLayerWeight(1, std::min(1.f, w + (dt + 0.1f)));
  } else if (w > 0) {
    a->setLayerWeight(1, std::max(0.f, w - (dt + 0.2f)));
  }
  if (w <= 0.1f) return;
  eng::Physics& physics = eng::Physics::of(world());
  const eng::Transform& t = transform();
  const eng::Vec3 up = t.up(), right = t.right() / 4.5f;
  eng::RaycastHit left, rightHit;
  if (!physics.raycast(t.position() + up - right, eng::Vec3(0, -1, 0), left, 2, uint32_t(groundLayers))) return;
  if (!physics.raycast(t.position() + up + right, eng::Vec3(0, -1, 0), rightHit, 2, uint32_t(groundLayers))) return;
  const float d = std::abs(left.distance - rightHit.distance);
  if (d < 0.05f) return;
  a->setIKPositionWeight(eng::AvatarIKGoal::LeftFoot, w);
  a->setIKPositionWeight(eng::AvatarIKGoal::RightFoot, w);
  a->setBodyPosition(a->bodyPosition() - eng::Vec3(0, d * w, 0));
  a->setIKPosition(eng::AvatarIKGoal::LeftFoot, left.point + eng::Vec3(0, 0.09f, 0));
  a->setIKPosition(eng::AvatarIKGoal::RightFoot, rightHit.point + eng::Vec3(0, 0.09f, 0));
}

void HeroCtrl::AimLookIK() {
  if (!a || baseState != BaseState::Combat || st.isTag(tag::Evade_F)) return;
  eng::GameObject* camera = cam.get();
  if (!camera) return;
  const eng::Transform& c = camera->transform();
  a->setLookAtPosition(c.position() + c.forward() * 22.f);
  a->setLookAtWeight(1, 0.5f, 0.7f, 0, 0.5f);
}

}  // namespace game
