// The shipped robot: its prefab carries what the controller and the camera need, and its four
// animation sets hold the whole animator contract, the ground routine's states and tags, bone
// keys that reach real nodes, and the root-motion travel the gaits promise.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/scene/asset_database.h"
#include "hero/hero_animator_names.h"
#include "hero/hero_camera.h"
#include "hero/hero_ctrl.h"
#include "tests/support/world_fixture.h"

namespace {

using namespace game::robot_anim;

// Loads the robot prefab from the shipped source assets and hands the tests its template object;
// nothing is instantiated. The pointer stays null when the load fails, so each test asserts it
// before reading anything through it.
class RobotAssets : public eng::test::World {
 protected:
  RobotAssets() {
    eng::AssetDatabase::setRoot(ROBODIG_SOURCE_ASSETS);
    auto p = eng::AssetDatabase::prefab("prefabs/hero/robot.json");
    // A constructor cannot use ASSERT macros, since they return from the function, so a failed
    // load is recorded here and the null pointer stops the test body.
    EXPECT_TRUE(p.ok());
    if (p.ok()) robot = p.value();
  }
  eng::GameObject* robot = nullptr;
};

TEST_F(RobotAssets, ThePrefabCarriesTheRigTheControllerNeeds) {
  ASSERT_TRUE(robot);
  auto* ctrl = robot->get<game::HeroCtrl>();
  ASSERT_TRUE(ctrl);
  EXPECT_TRUE(robot->get<eng::Rigidbody>());
  EXPECT_TRUE(robot->get<eng::CapsuleCollider>());
  EXPECT_TRUE(robot->get<eng::Animator>());
  EXPECT_TRUE(ctrl->rootBone);
  for (auto* set : {&ctrl->animCtrl.baseC, &ctrl->animCtrl.climb, &ctrl->animCtrl.swim, &ctrl->animCtrl.fly})
    EXPECT_TRUE(*set);
  const auto& w = ctrl->weapons;
  for (auto* slot : {&w.sword_Hand, &w.sword_Holster, &w.bow_Hand, &w.bow_Holster, &w.bow_Quiver, &w.rifle_Hand,
                     &w.rifle_Holster, &w.pistol_Hand, &w.pistol_Holster})
    EXPECT_TRUE(*slot);
  auto* cam = robot->get<game::HeroCamera>();
  ASSERT_TRUE(cam);
  ASSERT_TRUE(cam->headBone);
  EXPECT_EQ(cam->headBone->gameObject().name, "head");
  // Limb shapes on layer 8; the robot's own capsule is not, so climbables (layer 9) still stop it.
  int limbs = 0;
  for (auto* c : robot->getAllInChildren<eng::Collider>(true)) {
    // The root's own collider is skipped, so the layer check and the count cover only shapes on
    // child objects.
    if (&c->gameObject() == robot) continue;
    EXPECT_EQ(c->gameObject().layer, 8) << c->gameObject().name;
    ++limbs;
  }
  EXPECT_GE(limbs, 10);
  EXPECT_NE(robot->layer, 8);
  // Child order in the prefab matters: putting another child before this one fails here.
  EXPECT_EQ(robot->transform().child(0)->gameObject().name, "SwapPoint") << "the swap starts at the first child";
}

TEST_F(RobotAssets, EverySetHoldsTheContractAndKeysOnlyRealBones) {
  ASSERT_TRUE(robot);
  auto* ctrl = robot->get<game::HeroCtrl>();
  for (auto* set : {&ctrl->animCtrl.baseC, &ctrl->animCtrl.climb, &ctrl->animCtrl.swim, &ctrl->animCtrl.fly}) {
    ASSERT_TRUE(*set);
    SCOPED_TRACE(set->path);
    // A parameter missing from one set fails even when the other three have it.
    for (Name p : allParameters()) EXPECT_GE((*set)->findParameter(p), 0) << p;
    // Stops the test when layers are missing, because the next two lines index layers 1 and 2.
    ASSERT_GE((*set)->layers.size(), 3u) << "base, foot placement and aim layers";
    EXPECT_TRUE((*set)->layers[1].ikPass);
    EXPECT_TRUE((*set)->layers[2].ikPass);
    for (const auto& st : (*set)->layers[0].states) {
      EXPECT_FALSE(st.bones.empty()) << st.fullName << " shows no motion";
      // Track paths are resolved from the robot's root, so renaming or moving a bone in the prefab
      // without updating the animation keys fails here with the stale path.
      for (const auto& track : st.bones) EXPECT_TRUE(robot->transform().find(track.path)) << track.path;
    }
  }
}

TEST_F(RobotAssets, TheGroundSetHasTheStatesTheGroundRoutineReads) {
  ASSERT_TRUE(robot);
  const eng::AnimatorController& base = *robot->get<game::HeroCtrl>()->animCtrl.baseC.get();
  const eng::AnimatorLayer& l = base.layers[0];
  for (Name name : groundStates()) EXPECT_GE(l.findState(name), 0) << name;
  EXPECT_GE(l.findState("MoveTree.Idle"), 0);
  // A multiset keeps one entry for each state, so count gives the number of states sharing a tag.
  std::multiset<std::string, std::less<>> tags;
  for (const auto& st : l.states) tags.insert(st.tag);
  for (Name t : groundTags()) EXPECT_GE(tags.count(t), 1u) << t;
  // The count is exact: a fourth dance state fails as well as a missing one.
  EXPECT_EQ(tags.count(tag::Dance), 3u);
  EXPECT_EQ(tags.count(tag::Action), 3u) << "pull, push and throw";

  // Travel per second at full forward input, before animSpeed and moveSpeed.
  auto forward = [&](const char* name) {
    const eng::AnimatorState& st = l.states[size_t(l.findState(name))];
    float z = 0;
    // Adds the forward velocity of all the state's motions, unweighted, then scales by the state's
    // speed: one motion of 1.5 at speed 2 gives 3.
    for (const auto& m : st.motion) z += m.velocity.z;
    return z * st.speed;
  };
  EXPECT_FLOAT_EQ(forward("MoveTree.Walk"), 1.5f);
  EXPECT_FLOAT_EQ(forward("SprintTree.TreeS"), 3 * 1.5f);
  // Sneaking has no fixed speed, only bounds: it must move forward, yet slower than the walk's
  // 1.5.
  EXPECT_LT(forward("SneakTree.TreeSn"), 1.5f);
  EXPECT_GT(forward("SneakTree.TreeSn"), 0.f);
}

}  // namespace
