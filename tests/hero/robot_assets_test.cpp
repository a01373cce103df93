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
#include "hero/hero_camera.h"
#include "hero/hero_ctrl.h"
#include "tests/support/world_fixture.h"

namespace {

// Loads the robot prefab for each test and checks it as data, stepping no frame. The fixture fills
// one raw pointer, and each test asserts it before going on to the controller. From there the
// checks narrow: components and references on the objects, then the parameters, layers and bone
// tracks of the four sets, then the states, tags and root motion of the base set alone. The names
// in this table are looked up in each of the four sets, so a name added here must exist in all of
// them.
const char* const kContract[] = {
    "AxisX",    "AxisY",     "MouseX",  "Grounded", "Jump",    "CanLand",    "Balancing", "Walking",        "Sprinting",
    "Sneaking", "Dance",     "Pull",    "Push",     "Throw",   "StandUp",    "RandomM",   "Attack1",        "Attack2",
    "Sword",    "Bow",       "Rifle",   "Pistol",   "Evade_F", "Evade_B",    "Evade_L",   "Evade_R",        "WallRunL",
    "WallRunR", "WallRunUp", "WallLow", "WallHigh", "Climb",   "ClimbShort", "ClimbDown", "ClimbDownShort", "Top",
    "Overhang", "WallClimb", "CornerL", "CornerR",  "HangL",   "HangR",      "WaterLevel"};

class RobotAssets : public eng::test::World {
 protected:
  // The root comes first, since the prefab path below is relative to it. Googletest allows no
  // ASSERT in a constructor, so a failed load is only recorded here and leaves the pointer null.
  RobotAssets() {
    eng::AssetDatabase::setRoot(ROBODIG_SOURCE_ASSETS);
    auto p = eng::AssetDatabase::prefab("prefabs/hero/robot.json");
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
  // The list holds addresses, so the references are not copied; the dereference asks whether each
  // one is filled.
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
    // The root's own collider is left out of both the layer check and the limb count.
    if (&c->gameObject() == robot) continue;
    EXPECT_EQ(c->gameObject().layer, 8) << c->gameObject().name;
    ++limbs;
  }
  EXPECT_GE(limbs, 10);
  EXPECT_NE(robot->layer, 8);
  // This depends on child order, not just on the node being there: putting another child first in
  // the prefab fails it.
  EXPECT_EQ(robot->transform().child(0)->gameObject().name, "SwapPoint") << "the swap starts at the first child";
}

TEST_F(RobotAssets, EverySetHoldsTheContractAndKeysOnlyRealBones) {
  ASSERT_TRUE(robot);
  auto* ctrl = robot->get<game::HeroCtrl>();
  for (auto* set : {&ctrl->animCtrl.baseC, &ctrl->animCtrl.climb, &ctrl->animCtrl.swim, &ctrl->animCtrl.fly}) {
    ASSERT_TRUE(*set);
    SCOPED_TRACE(set->path);
    // The lookup gives an index, where 0 is a valid answer, so presence is tested as zero or more.
    for (const char* p : kContract) EXPECT_GE((*set)->findParameter(p), 0) << p;
    // An ASSERT, because the next two lines index layers 1 and 2 and must not run on a shorter
    // list.
    ASSERT_GE((*set)->layers.size(), 3u) << "base, foot placement and aim layers";
    EXPECT_TRUE((*set)->layers[1].ikPass);
    EXPECT_TRUE((*set)->layers[2].ikPass);
    for (const auto& st : (*set)->layers[0].states) {
      EXPECT_FALSE(st.bones.empty()) << st.fullName << " shows no motion";
      // Track paths are resolved from the robot's root transform, so renaming or reparenting a
      // bone fails here for every base-layer state that keys it.
      for (const auto& track : st.bones) EXPECT_TRUE(robot->transform().find(track.path)) << track.path;
    }
  }
}

TEST_F(RobotAssets, TheGroundSetHasTheStatesTheGroundRoutineReads) {
  ASSERT_TRUE(robot);
  const eng::AnimatorController& base = *robot->get<game::HeroCtrl>()->animCtrl.baseC.get();
  const eng::AnimatorLayer& l = base.layers[0];
  for (const char* name : {"WalkTree.TreeW", "SprintTree.TreeS", "SneakTree.TreeSn", "PunchCombo.Punch1",
                           "PunchCombo.Punch2", "KickCombo.Kick1", "KickCombo.Kick2", "MoveTree.Idle"})
    EXPECT_GE(l.findState(name), 0) << name;
  // Several states may share a tag, and the multiset keeps the duplicates so that they can be
  // counted.
  std::multiset<std::string> tags;
  for (const auto& st : l.states) tags.insert(st.tag);
  for (const char* tag : {"Fall", "Jump", "Land", "LedgeJump", "StandUp", "Evade", "WallRun", "MoveTree"})
    EXPECT_GE(tags.count(tag), 1u) << tag;
  // Exact counts: a fourth state tagged Dance or Action fails the test until the number here is
  // changed with it.
  EXPECT_EQ(tags.count("Dance"), 3u);
  EXPECT_EQ(tags.count("Action"), 3u) << "pull, push and throw";

  // Travel per second at full forward input, before animSpeed and moveSpeed.
  auto forward = [&](const char* name) {
    const eng::AnimatorState& st = l.states[size_t(l.findState(name))];
    float z = 0;
    // The z velocities of all the state's motions are added up, then scaled by the state's speed:
    // a sum of 1.5 at speed 2 would give 3.
    for (const auto& m : st.motion) z += m.velocity.z;
    return z * st.speed;
  };
  EXPECT_FLOAT_EQ(forward("MoveTree.Walk"), 1.5f);
  // Sprint is pinned to three times the walk, 4.5 a second; sneak below is only held between 0 and
  // 1.5, so it can be retuned.
  EXPECT_FLOAT_EQ(forward("SprintTree.TreeS"), 3 * 1.5f);
  EXPECT_LT(forward("SneakTree.TreeSn"), 1.5f);
  EXPECT_GT(forward("SneakTree.TreeSn"), 0.f);
}

}  // namespace
