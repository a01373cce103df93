// A walking robot built in code for the hero tests: body, capsule, the shipped on-foot
// animation set, HeroCtrl (and HeroCamera when asked) standing on a static floor, plus a camera
// tagged "MainCamera". The robot is created as the shipped prefab would make it.
#pragma once

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/scene/asset_database.h"
#include "hero/hero_camera.h"
#include "hero/hero_ctrl.h"

namespace game::test {

inline eng::Asset<eng::AnimatorController> shippedController(const std::string& path) {
  eng::AssetDatabase::setRoot(ROBODIG_SOURCE_ASSETS);
  auto c = eng::AnimatorController::load(path);
  EXPECT_TRUE(c.ok()) << path;
  return {path, c.ok() ? c.value() : nullptr};
}

struct HeroRig {
  explicit HeroRig(eng::World& w, bool withCamera = false) : world(w) {
    floor = &w.create("Floor");
    floor->transform().setPosition({0, -0.5f, 0});
    floor->transform().setLocalScale({200, 1, 200});
    floor->addComponent<eng::BoxCollider>();

    camObj = &w.create("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform().setPosition({0, 5, -9});
    camObj->transform().setEulerAngles({15, 0, 0});
    camera = camObj->addComponent<eng::Camera>();

    robot = &w.create("Player");
    robot->tag = "Player";
    body = robot->addComponent<eng::Rigidbody>();
    capsule = robot->addComponent<eng::CapsuleCollider>();
    capsule->setCenter({0, 2.05f, 0});
    capsule->setHeight(4.1f);
    capsule->setRadius(0.8f);
    anim = robot->addComponent<eng::Animator>();
    base = shippedController("anim/robot_base.json");
    anim->setController(base);
    head = &w.create("head", &robot->transform());
    head->transform().setLocalPosition({0, 3.6f, 0});
    ctrl = robot->addComponent<HeroCtrl>();
    ctrl->groundedDistance = 2.35f;
    ctrl->animCtrl.baseC = base;
    if (withCamera) {
      cam = robot->addComponent<HeroCamera>();
      cam->cam = &camObj->transform();
    }
  }

  /// Height of the robot above the floor's top.
  float height() const { return robot->transform().position().y; }
  float yaw() const { return eng::signedAngle(robot->transform().eulerAngles().y); }
  /// Lifts the robot clear of the grounded ray (kinematic, so it stays there).
  void airborne(bool on) {
    body->setIsKinematic(on);
    robot->transform().setPosition({0, on ? 10.f : 0.f, 0});
  }

  eng::World& world;
  eng::GameObject* floor = nullptr;
  eng::GameObject* camObj = nullptr;
  eng::Camera* camera = nullptr;
  eng::GameObject* robot = nullptr;
  eng::GameObject* head = nullptr;
  eng::Rigidbody* body = nullptr;
  eng::CapsuleCollider* capsule = nullptr;
  eng::Animator* anim = nullptr;
  HeroCtrl* ctrl = nullptr;
  HeroCamera* cam = nullptr;
  eng::Asset<eng::AnimatorController> base;
};

}  // namespace game::test
