// The robot's ragdoll and IK on the shipped prefab: what starts the ragdoll, the launch
// velocity the limbs inherit, the end at rest with its two getting-up variants, the forced
// end, foot placement on a step and on level ground, and the aim look in Combat. The program
// run at the end drops the robot in level 1 and watches it tumble, rest and stand up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/scene/asset_database.h"
#include "hero/hero_ctrl.h"
#include "tests/support/program_run.h"
#include "tests/support/world_fixture.h"

namespace {
using game::BaseState;
using game::HeroCtrl;

class Ragdoll : public eng::test::World {
 protected:
  Ragdoll() {
    world.setFrameTime(0.02f);
    eng::AssetDatabase::setRoot(ROBODIG_SOURCE_ASSETS);
    eng::GameObject& floor = world.create("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.transform().setLocalScale({200, 1, 200});
    floor.addComponent<eng::BoxCollider>();
    eng::GameObject& cam = world.create("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().setPosition({0, 6, -10});
    cam.addComponent<eng::Camera>();
    auto prefab = eng::AssetDatabase::prefab("prefabs/hero/robot.json");
    EXPECT_TRUE(prefab.ok());
    robot = world.instantiate(*prefab.value(), {0, 0, 0}, eng::Quat(1, 0, 0, 0));
    ctrl = robot->get<HeroCtrl>();
    step(30);  // standing
  }
  std::vector<eng::Rigidbody*> limbs() const {
    std::vector<eng::Rigidbody*> out;
    for (eng::Rigidbody* b : robot->getAllInChildren<eng::Rigidbody>(true))
      if (&b->gameObject() != robot) out.push_back(b);
    return out;
  }
  eng::Rigidbody& hips() const { return *ctrl->rootBone->gameObject().get<eng::Rigidbody>(); }
  eng::GameObject* robot = nullptr;
  HeroCtrl* ctrl = nullptr;
};

TEST_F(Ragdoll, TheRigHasJoinedLimbBodiesAndTheRobotIsNotOneOfThem) {
  const auto bodies = limbs();
  EXPECT_EQ(bodies.size(), 11u) << "hips, spine, head, two arms, two forearms, two thighs, two shins";
  int joints = 0;
  for (eng::Rigidbody* b : bodies) {
    EXPECT_TRUE(b->isKinematic()) << b->gameObject().name << ": animated until the ragdoll starts";
    if (auto* j = b->gameObject().get<eng::Joint>()) {
      ++joints;
      EXPECT_TRUE(j->connectedBody) << b->gameObject().name;
      EXPECT_TRUE(j->isHolding()) << b->gameObject().name;
    }
  }
  EXPECT_EQ(joints, 10) << "every limb but the hips hangs on another";
  ctrl->startRagdoll = true;
  step();
  EXPECT_EQ(ctrl->baseState, BaseState::PhysX);
  EXPECT_TRUE(robot->get<eng::Rigidbody>()->isKinematic()) << "the robot's own body is held";
  for (eng::Rigidbody* b : bodies) EXPECT_FALSE(b->isKinematic()) << b->gameObject().name;
}

TEST_F(Ragdoll, ALongFallOrAForcedStartRagdollsAShortFallDoesNot) {
  struct Case {
    const char* what;
    float height;  // dropped from
    bool forced;
    bool ragdolls;
  } cases[] = {{"a hop", 3, false, false}, {"a long fall", 40, false, true}, {"forced on the ground", 0, true, true}};
  for (const Case& c : cases) {
    robot->transform().setPosition({0, c.height, 0});
    ctrl->startRagdoll = c.forced;
    bool started = false;
    for (int i = 0; i < 150 && !started; ++i) {
      step();
      started = ctrl->baseState == BaseState::PhysX;
    }
    EXPECT_EQ(started, c.ragdolls) << c.what;
    ctrl->startRagdoll = false;
    if (started) {
      ctrl->endRagdoll = true;
      step();
    }
    step(100);
  }
}

TEST_F(Ragdoll, TheLimbsTakeTheRobotsMomentumWithTheInputAndADownwardPush) {
  robot->get<eng::Rigidbody>()->setVelocity({1, 0, 0});
  ctrl->v = 1;  // forward input: + forward x 2
  ctrl->h = 0;
  ctrl->StartRagdoll();
  const eng::Vec3 expected = eng::Vec3(1, 0, 0) + robot->transform().forward() * 2.f - eng::Vec3(0, 3, 0);
  for (eng::Rigidbody* b : limbs()) {
    EXPECT_LT(glm::length(b->velocity() - expected), 1e-3f) << b->gameObject().name;
    EXPECT_EQ(b->drag(), 0) << b->gameObject().name;
    auto* c = b->gameObject().get<eng::Collider>();
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->enabled() && !c->isTrigger()) << b->gameObject().name << ": its shape takes part now";
  }
}

TEST_F(Ragdoll, AtRestOnTheGroundItEndsAndGetsUpByHowItLies) {
  // On its back the hips' forward axis points up (within 100 degrees of the robot's up):
  // variant 0; face down it points down: variant 1.
  struct Case {
    float pitch;  // the whole robot tipped over before the start
    int variant;
  } cases[] = {{-90, 0}, {90, 1}};
  for (const Case& c : cases) {
    robot->transform().setPosition({0, 1, 0});
    ctrl->StartRagdoll();
    // Lay the skeleton down as it would land, then let it settle.
    ctrl->rootBone->setRotation(eng::euler(c.pitch, 0, 0));
    int frames = 0;
    while (ctrl->baseState == BaseState::PhysX && frames < 600) {
      step();
      ++frames;
    }
    ASSERT_EQ(ctrl->baseState, BaseState::Base) << "pitch " << c.pitch << ": came to rest";
    EXPECT_EQ(ctrl->a->getInt("RandomM"), c.variant) << "pitch " << c.pitch;
    EXPECT_TRUE(ctrl->a->getBool("StandUp") || ctrl->a->currentState(0).isTag("StandUp")) << "pitch " << c.pitch;
    EXPECT_TRUE(ctrl->a->enabled());
    EXPECT_FALSE(robot->get<eng::Rigidbody>()->isKinematic());
    for (eng::Rigidbody* b : limbs()) {
      EXPECT_TRUE(b->isKinematic()) << b->gameObject().name;
      EXPECT_FALSE(b->gameObject().get<eng::Collider>()->enabled()) << b->gameObject().name;
    }
    step(120);  // the getting-up clip plays
  }
}

TEST_F(Ragdoll, EndRagdollEndsItOnTheNextStepWithVariantOne) {
  robot->transform().setPosition({0, 30, 0});
  ctrl->StartRagdoll();
  step(5);
  ASSERT_EQ(ctrl->baseState, BaseState::PhysX);
  ctrl->endRagdoll = true;
  step();
  EXPECT_EQ(ctrl->baseState, BaseState::Base);
  EXPECT_FALSE(ctrl->endRagdoll);
  EXPECT_EQ(ctrl->a->getInt("RandomM"), 1);
}

// Foot placement on the robot standing still: one foot on a 0.4 m step, the other on the floor.
class FeetIK : public Ragdoll {
 protected:
  void stepUnderLeftFoot(float height) {
    eng::GameObject& s = world.create("Step");
    // The foot rays start 0.22 m either side of the robot's centre: the step's edge runs
    // between them, 0.1 m left of the centre.
    s.transform().setPosition({-0.7f, height / 2, 0});
    s.addComponent<eng::BoxCollider>()->setSize({1.2f, height, 2});
  }
};

TEST_F(FeetIK, AStepLowersTheBodyAndPutsEachFootOnItsSurface) {
  // Held where it stands: its wide capsule would otherwise ride up onto the step's edge.
  robot->get<eng::Rigidbody>()->setIsKinematic(true);
  stepUnderLeftFoot(0.4f);
  step(60);  // idle: the blend rises to 1
  eng::Animator& a = *ctrl->a;
  EXPECT_FLOAT_EQ(a.getLayerWeight(1), 1.f) << "the blend stays within 0..1";
  const float w = a.getLayerWeight(1);
  EXPECT_FLOAT_EQ(a.getIKPositionWeight(eng::AvatarIKGoal::LeftFoot), w);
  EXPECT_FLOAT_EQ(a.getIKPositionWeight(eng::AvatarIKGoal::RightFoot), w);
  // The left ray starts at the robot's left (right / 4.5 off its centre).
  EXPECT_NEAR(a.getIKPosition(eng::AvatarIKGoal::LeftFoot).y, 0.4f + 0.09f, 1e-3f);
  EXPECT_NEAR(a.getIKPosition(eng::AvatarIKGoal::RightFoot).y, 0.09f, 1e-3f);
  EXPECT_NEAR(a.bodyPosition().y, robot->transform().position().y - 0.4f * w, 1e-3f) << "lowered by d x w";
  // The animator moved the hips down by as much, and the left foot stands on the step.
  EXPECT_NEAR(ctrl->rootBone->position().y, 2.f - 0.4f, 0.05f);
  eng::Transform* foot = robot->transform().find("Hips/LegL/ShinL/FootL");
  ASSERT_TRUE(foot);
  EXPECT_NEAR(foot->position().y, 0.49f, 0.05f);
}

TEST_F(FeetIK, LevelGroundMovingOrOffLeavesTheFeetAsAnimated) {
  step(60);
  eng::Animator& a = *ctrl->a;
  EXPECT_EQ(a.getIKPositionWeight(eng::AvatarIKGoal::LeftFoot), 0) << "level ground";
  // The blend's steps (dt + 0.1 up, dt + 0.2 down) stop at 1 and at 0.
  a.setLayerWeight(1, 0.95f);
  step();
  EXPECT_FLOAT_EQ(a.getLayerWeight(1), 1.f);
  world.input().setAxis("Vertical", 1);
  a.setLayerWeight(1, 0.1f);
  step();
  EXPECT_FLOAT_EQ(a.getLayerWeight(1), 0.f);
  world.input().setAxis("Vertical", 0);
  stepUnderLeftFoot(0.4f);
  ctrl->useIdleFeetPlacement = false;
  step(5);
  EXPECT_EQ(a.getLayerWeight(1), 0);
  EXPECT_EQ(a.getIKPositionWeight(eng::AvatarIKGoal::LeftFoot), 0);
}

TEST_F(Ragdoll, InCombatTheHeadAndBodyTurnTowardTheAimPoint) {
  eng::Animator& a = *ctrl->a;
  eng::Transform& cam = world.findWithTag("MainCamera")->transform();
  ctrl->baseState = BaseState::Base;
  step(3);
  EXPECT_EQ(a.lookAtWeights().x, 0) << "no aiming outside Combat";
  ctrl->baseState = BaseState::Combat;
  cam.setPosition({0, 6, -10});
  cam.setEulerAngles({0, 30, 0});
  step();
  const eng::Vec3 aim = cam.position() + cam.forward() * 22.f;
  EXPECT_LT(glm::length(a.lookAtPosition() - aim), 0.2f);
  EXPECT_EQ(a.lookAtWeights(), eng::Vec4(1, 0.5f, 0.7f, 0));
  EXPECT_FLOAT_EQ(a.lookAtClamp(), 0.5f);
  // The head turned toward the point (30 degrees right of the robot's forward).
  eng::Transform* head = robot->transform().find("Hips/Spine/Neck/head");
  ASSERT_TRUE(head);
  EXPECT_GT(eng::signedAngle(head->eulerAngles().y), 8.f);
}

TEST(RagdollProgram, TheRobotDroppedInLevelOneTumblesRestsAndGetsUp) {
  const std::vector<std::string> replay = {R"({"frame": 3, "pointer": "down", "x": 640, "y": 190})",
                                           R"({"frame": 4, "pointer": "up", "x": 640, "y": 190})",
                                           R"({"frame": 10, "set": "Player:Transform.localPosition", "value": [0, 25, 0]})"};
  std::string args = "--scene 3 --level 1 --pref level=1 --frames 420";
  for (const char* at : {"60:Player/HeroCtrl", "120:Player/HeroCtrl", "420:Player/HeroCtrl", "420:Player/Transform"})
    args += std::string(" --inspect ") + at;
  const auto run = eng::test::runGame(args, replay);
  ASSERT_EQ(run.status, 0) << run.output;
  ASSERT_EQ(run.dumps.size(), 4u);
  auto state = [&](size_t i) { return run.dumps[i].at("component").value("baseState", std::string()); };
  EXPECT_EQ(state(0), "Base") << "falling, not yet long enough";
  EXPECT_EQ(state(1), "PhysX") << "a long fall tumbles";
  EXPECT_EQ(state(2), "Base") << "at rest, it got up";
  EXPECT_LT(run.dumps[3].at("component").at("localPosition")[1].get<float>(), 0.5f) << "standing on the ground";
}

}  // namespace
