#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/core/log.h"
#include "engine/core/reflect_json.h"
#include "tests/support/world_fixture.h"

namespace {
using namespace eng;
using AnimatorTest = eng::test::World;

// A small locomotion set: idle <-> walk on a bool, jump on a trigger from any state, a
// one-shot "Land" state that leaves by exit time, a fall state, and an IK layer.
const char* kLocomotion = R"({
  "parameters": [
    {"name": "Walking", "type": "bool"},
    {"name": "Jump", "type": "trigger"},
    {"name": "AxisY", "type": "float", "default": 1},
    {"name": "MouseX", "type": "float"},
    {"name": "RandomM", "type": "int"}
  ],
  "layers": [
    {"name": "Base", "defaultState": "Idle",
     "states": [
       {"name": "Idle", "tag": "MoveTree", "length": 2, "loop": true},
       {"name": "WalkTree.TreeW", "tag": "MoveTree", "length": 1, "loop": true,
        "velocity": [0, 0, 2], "scaleBy": "AxisY",
        "motion": [{"angularVelocity": 90, "scaleBy": "MouseX"}]},
       {"name": "Jump.Up", "tag": "Jump", "length": 0.5},
       {"name": "Land", "tag": "Land", "length": 0.5},
       {"name": "Dance.Dance1", "tag": "Dance", "length": 1}
     ],
     "transitions": [
       {"from": "Idle", "to": "WalkTree.TreeW", "conditions": [{"parameter": "Walking", "mode": "true"}], "duration": 0.25},
       {"from": "WalkTree.TreeW", "to": "Idle", "conditions": [{"parameter": "Walking", "mode": "false"}]},
       {"from": "*", "to": "Jump.Up", "conditions": [{"parameter": "Jump"}], "duration": 0.1},
       {"from": "Jump.Up", "to": "Land", "exitTime": 1},
       {"from": "Land", "to": "Idle", "exitTime": 0.8, "duration": 0.1},
       {"from": "Idle", "to": "Dance.Dance1", "conditions": [{"parameter": "RandomM", "mode": "equals", "value": 2}]}
     ]},
    {"name": "Feet", "weight": 0, "ikPass": true, "states": [{"name": "Empty"}]},
    {"name": "Aim", "ikPass": true, "states": [{"name": "Empty"}]}
  ]
})";

std::shared_ptr<AnimatorController> controller(const char* text) {
  auto r = AnimatorController::parse(Json::parse(text), "test.json");
  EXPECT_TRUE(r.ok()) << r.error();
  return r.ok() ? r.value() : nullptr;
}

struct Fixture : AnimatorTest {
  Animator* anim = nullptr;
  GameObject* go = nullptr;
  void SetUp() override {
    go = &make("Robot");
    anim = go->addComponent<Animator>();
    anim->setController(controller(kLocomotion));
  }
};
using AnimatorRun = Fixture;

TEST_F(AnimatorRun, BoolTransitionCrossFadesAndReportsBothStates) {
  EXPECT_TRUE(anim->currentState().isName("Idle"));
  anim->setBool("Walking", true);
  step();
  ASSERT_TRUE(anim->isInTransition());
  // Inside the transition the source is current and the destination is next, by either name.
  EXPECT_TRUE(anim->currentState().isName("Idle"));
  EXPECT_TRUE(anim->nextState().isName("WalkTree.TreeW"));
  EXPECT_TRUE(anim->nextState().isName("TreeW"));
  EXPECT_TRUE(anim->nextState().isTag("MoveTree"));
  EXPECT_FALSE(anim->currentState().isName("TreeW"));
  stepSeconds(0.25f);
  EXPECT_FALSE(anim->isInTransition());
  EXPECT_TRUE(anim->currentState().isName("WalkTree.TreeW"));
  EXPECT_FALSE(anim->nextState().valid());
  // Zero-duration transition back: switches in the very frame the condition holds.
  anim->setBool("Walking", false);
  step();
  EXPECT_TRUE(anim->currentState().isName("Idle"));
  EXPECT_FALSE(anim->isInTransition());
}

TEST_F(AnimatorRun, ExitTimeAndNormalizedTime) {
  anim->play("Jump.Up");
  // A 0.5 s state: normalized time reaches 1 after 30 frames and the exit-time transition fires.
  step(10);
  EXPECT_NEAR(anim->currentState().normalizedTime, 10.f / 30.f, 1e-4);
  step(18);
  EXPECT_TRUE(anim->currentState().isTag("Jump"));
  step(3);
  EXPECT_TRUE(anim->currentState().isTag("Land"));
  // Land leaves from 0.8 of its 0.5 s (about 24 frames), cross-fading for 0.1 s.
  step(21);
  EXPECT_FALSE(anim->isInTransition());
  step(4);
  EXPECT_TRUE(anim->isInTransition());
  EXPECT_TRUE(anim->currentState().isTag("Land"));
  EXPECT_TRUE(anim->nextState().isName("Idle"));
  // Looping states keep counting past 1.
  anim->play("Idle");
  stepSeconds(5);
  EXPECT_NEAR(anim->currentState().normalizedTime, 2.5f, 1e-3);
  EXPECT_FLOAT_EQ(anim->currentState().length, 2.f);
}

TEST_F(AnimatorRun, TriggerIsConsumedOnceByItsTransition) {
  anim->setTrigger("Jump");
  EXPECT_TRUE(anim->getBool("Jump"));
  step();
  EXPECT_TRUE(anim->isInTransition());
  EXPECT_TRUE(anim->nextState().isName("Jump.Up"));
  EXPECT_FALSE(anim->getBool("Jump"));
  stepSeconds(0.2f);
  EXPECT_TRUE(anim->currentState().isName("Jump.Up"));
  EXPECT_NEAR(anim->currentState().normalizedTime, 0.2f / 0.5f, 0.05);  // not restarted
  // Any-state transitions do not fire into their own destination, so a trigger set while
  // in Jump.Up waits, and resetTrigger clears it.
  anim->setTrigger("Jump");
  step();
  EXPECT_TRUE(anim->currentState().isName("Jump.Up"));
  EXPECT_TRUE(anim->getBool("Jump"));
  anim->resetTrigger("Jump");
  EXPECT_FALSE(anim->getBool("Jump"));
}

TEST_F(AnimatorRun, IntConditionAndPlayByName) {
  anim->setInt("RandomM", 1);
  step();
  EXPECT_TRUE(anim->currentState().isName("Idle"));
  anim->setInt("RandomM", 2);
  step();
  EXPECT_TRUE(anim->currentState().isTag("Dance"));
  anim->play("Jump.Up", -1, 0.5f);
  EXPECT_TRUE(anim->currentState().isName("Up"));
  EXPECT_FLOAT_EQ(anim->currentState().normalizedTime, 0.5f);
  // Bindings (UI buttons, replays) reach play by name through reflection.
  EXPECT_TRUE(callMethod(*anim, "play", std::string("Land")));
  EXPECT_TRUE(anim->currentState().isTag("Land"));
  anim->play("Jump.Up", -1, 0.5f);
  anim->play("Missing");
  anim->play("Missing");
  EXPECT_EQ(loggedCount("Animator on 'Robot': no state 'Missing' to play in 'test.json'"), 1);
  EXPECT_TRUE(anim->currentState().isName("Up"));
}

TEST_F(AnimatorRun, DampedFloatFollowsCriticallyDampedCurve) {
  // From rest, x(t) = target * (1 - (1 + w t) e^(-w t)) with w = 2 / dampTime; the result
  // must not depend on the step size.
  anim->setFloat("MouseX", 0.f);
  const float dampTime = 0.6f;
  for (int i = 0; i < 30; ++i) anim->setFloat("MouseX", 1.f, dampTime, 0.02f);  // 0.6 s
  const float w = 2.f / dampTime, t = 0.6f;
  EXPECT_NEAR(anim->getFloat("MouseX"), 1 - (1 + w * t) * std::exp(-w * t), 1e-4);
  for (int i = 0; i < 3; ++i) anim->setFloat("MouseX", 1.f, dampTime, 0.6f);  // 2.4 s, big steps
  EXPECT_NEAR(anim->getFloat("MouseX"), 1 - (1 + w * 2.4f) * std::exp(-w * 2.4f), 1e-3);
  EXPECT_LT(anim->getFloat("MouseX"), 1.f);   // never overshoots
  anim->setFloat("MouseX", 5.f, 0.f, 0.02f);  // no damping time: set at once
  EXPECT_FLOAT_EQ(anim->getFloat("MouseX"), 5.f);
}

TEST_F(AnimatorRun, UnknownAndMistypedParametersLogOncePerName) {
  anim->setBool("Nope", true);
  anim->setBool("Nope", true);
  anim->setFloat("Nope2", 1);
  EXPECT_FALSE(anim->getBool("Nope"));
  anim->setFloat("Walking", 1);
  EXPECT_EQ(loggedCount("Animator on 'Robot': parameter 'Nope' does not exist in 'test.json'"), 1);
  EXPECT_EQ(loggedCount("Animator on 'Robot': parameter 'Nope2' does not exist in 'test.json'"), 1);
  EXPECT_TRUE(logged("Animator on 'Robot': parameter 'Walking' is a bool, not a float"));
  EXPECT_FALSE(anim->getBool("Walking"));
}

TEST_F(AnimatorRun, RootMotionMovesTheObjectOneSecondsWorth) {
  go->transform().setRotation(euler(0, 90, 0));  // facing +x
  anim->setBool("Walking", true);
  anim->play("WalkTree.TreeW");
  anim->setFloat("AxisY", 0.5f);
  stepSeconds(1);
  // 2 m/s forward scaled by AxisY 0.5, in the object's own frame.
  EXPECT_NEAR(go->transform().position().x, 1.f, 1e-3);
  EXPECT_NEAR(go->transform().position().z, 0.f, 1e-3);
  EXPECT_NEAR(anim->deltaPosition().x, 1.f / 60.f, 1e-4);
  // Turning from the MouseX term, at the animator's speed 2: 90 deg/s * 0.5 * 2 for 1 s.
  anim->speed = 2;
  anim->setFloat("MouseX", 0.5f);
  anim->setFloat("AxisY", 0);
  stepSeconds(1);
  EXPECT_NEAR(signedAngle(go->transform().eulerAngles().y), 180.f, 0.1);
  EXPECT_NEAR(go->transform().position().x, 1.f, 1e-3);
}

TEST_F(AnimatorRun, RootMotionBlendsAcrossATransition) {
  anim->setBool("Walking", true);
  step();  // transition starts: this frame's motion is the source's (none)
  EXPECT_NEAR(magnitude(anim->deltaPosition()), 0, 1e-6);
  step();
  // One frame into the 0.25 s fade: 2 m/s * (1/60 s) weighted by (1/60) / 0.25.
  EXPECT_NEAR(anim->deltaPosition().z, 2.f / 60.f * (1.f / 60.f) / 0.25f, 1e-5);
  anim->applyRootMotion = false;
  Vec3 before = go->transform().position();
  step();
  EXPECT_EQ(go->transform().position(), before);
}

struct MoveHandler : Behaviour {
  Animator* anim = nullptr;
  Vec3 taken{0};
  std::vector<int> ikLayers;
  void onAnimatorMove() override { taken += anim->deltaPosition(); }
  void onAnimatorIK(int layer) override {
    ikLayers.push_back(layer);
    if (layer == 1) {
      anim->setIKPositionWeight(AvatarIKGoal::LeftFoot, 0.75f);
      anim->setIKPosition(AvatarIKGoal::LeftFoot, {1, 2, 3});
      anim->setBodyPosition(anim->bodyPosition() - Vec3(0, 0.1f, 0));
    }
  }
};

TEST_F(AnimatorRun, OverriddenOnAnimatorMoveTakesRootMotionAndIKRunsPerLayer) {
  auto* h = go->addComponent<MoveHandler>();
  h->anim = anim;
  anim->setBool("Walking", true);
  anim->play("WalkTree.TreeW");
  stepSeconds(1);
  EXPECT_NEAR(h->taken.z, 2.f, 1e-3);
  EXPECT_EQ(go->transform().position(), Vec3(0));  // the handler did not apply it
  // Layers 1 and 2 carry the IK flag: one call each per evaluation, in layer order.
  ASSERT_EQ(h->ikLayers.size(), 120u);
  EXPECT_EQ(h->ikLayers[0], 1);
  EXPECT_EQ(h->ikLayers[1], 2);
  EXPECT_EQ(anim->getIKPosition(AvatarIKGoal::LeftFoot), Vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(anim->getIKPositionWeight(AvatarIKGoal::LeftFoot), 0.75f);
  // The body position restarts from the object at each evaluation, so lowering it does not sink.
  EXPECT_NEAR(anim->bodyPosition().y, -0.1f, 1e-6);
}

// With no component taking the IK callbacks, the body pose is the object's own when asked;
// setting one half of it keeps the other.
TEST_F(AnimatorRun, BodyPoseWithoutIKIsTheObjectsOwn) {
  step(2);  // the first IK passes find every component's IK callback empty
  go->transform().setPosition({1, 2, 3});
  go->transform().setRotation(euler(0, 90, 0));
  EXPECT_EQ(anim->bodyPosition(), go->transform().position());
  EXPECT_EQ(anim->bodyRotation(), go->transform().rotation());
  const Quat turned = euler(0, 90, 0);
  anim->setBodyPosition({0, 5, 0});
  go->transform().setRotation(euler(0, 0, 0));
  EXPECT_EQ(anim->bodyPosition(), Vec3(0, 5, 0));
  EXPECT_LT(glm::length(anim->bodyRotation() * Vec3(1, 0, 0) - turned * Vec3(1, 0, 0)), 1e-5f);  // kept
  step();  // the next evaluation starts from the object again
  EXPECT_EQ(anim->bodyPosition(), go->transform().position());
}

TEST_F(AnimatorRun, DisabledAnimatorDoesNothing) {
  auto* h = go->addComponent<MoveHandler>();
  h->anim = anim;
  anim->play("WalkTree.TreeW");
  anim->setEnabled(false);
  anim->setBool("Walking", false);
  stepSeconds(0.5f);
  EXPECT_TRUE(anim->currentState().isName("WalkTree.TreeW"));
  EXPECT_FLOAT_EQ(anim->currentState().normalizedTime, 0.f);
  EXPECT_TRUE(h->ikLayers.empty());
  EXPECT_EQ(h->taken, Vec3(0));
  // An inactive object's animator is frozen too; enabling resumes where it was.
  anim->setEnabled(true);
  go->setActive(false);
  step();
  EXPECT_TRUE(h->ikLayers.empty());
  go->setActive(true);
  step();
  EXPECT_TRUE(anim->currentState().isName("Idle"));
  EXPECT_EQ(h->ikLayers.size(), 2u);
}

TEST_F(AnimatorRun, TimeScaleZeroFreezesAnimators) {
  anim->play("WalkTree.TreeW");
  world.time().timeScale = 0;
  stepSeconds(1);
  EXPECT_FLOAT_EQ(anim->currentState().normalizedTime, 0.f);
  EXPECT_EQ(go->transform().position(), Vec3(0));
}

TEST_F(AnimatorRun, ControllerSwapKeepsSameNamedParameters) {
  anim->setBool("Walking", true);
  anim->setFloat("AxisY", 0.3f);
  anim->setInt("RandomM", 7);
  step(30);
  // Switching to the set already running (back to the base set while on it) keeps the state.
  std::shared_ptr<AnimatorController> same = anim->controller.ptr;
  anim->setController(same);
  EXPECT_TRUE(anim->currentState().isName("WalkTree.TreeW"));
  anim->setController(controller(R"({
    "parameters": [{"name": "Walking", "type": "bool"}, {"name": "AxisY", "type": "float"},
                   {"name": "RandomM", "type": "float", "default": 4}, {"name": "Swim", "type": "bool"}],
    "layers": [{"defaultState": "Tread", "states": [{"name": "Stroke"}, {"name": "Tread", "loop": true}]}]
  })"));
  EXPECT_TRUE(anim->currentState().isName("Tread"));
  EXPECT_FLOAT_EQ(anim->currentState().normalizedTime, 0.f);
  EXPECT_EQ(anim->layerCount(), 1);
  EXPECT_TRUE(anim->getBool("Walking"));
  EXPECT_FLOAT_EQ(anim->getFloat("AxisY"), 0.3f);
  EXPECT_FLOAT_EQ(anim->getFloat("RandomM"), 4.f);  // a different kind starts fresh
  EXPECT_FALSE(anim->getBool("Swim"));
  EXPECT_EQ(anim->getLayerWeight(1), 0.f);  // no such layer
}

// A kept slot finds its parameter again after a controller swap moves it, and a slot filled
// by one animator is not trusted by another; unknown names log as by name.
TEST_F(AnimatorRun, ParameterSlotsFollowControllerSwapsAndOtherAnimators) {
  Animator::ParameterSlot slot;
  anim->setBool("Walking", slot, true);
  EXPECT_TRUE(anim->getBool("Walking"));
  anim->setController(controller(R"({
    "parameters": [{"name": "Swim", "type": "bool"}, {"name": "Walking", "type": "bool"}],
    "layers": [{"defaultState": "Tread", "states": [{"name": "Tread"}]}]
  })"));
  anim->setBool("Walking", slot, false);
  EXPECT_FALSE(anim->getBool("Walking"));
  EXPECT_FALSE(anim->getBool("Swim"));
  Animator* other = make("Other").addComponent<Animator>();
  other->setController(controller(R"({
    "parameters": [{"name": "Crouch", "type": "bool"}, {"name": "Walking", "type": "bool"}, {"name": "Run", "type": "bool"}],
    "layers": [{"defaultState": "Idle", "states": [{"name": "Idle"}]}]
  })"));
  anim->setBool("Walking", slot, true);  // slot index 1 in both sets
  other->setBool("Run", slot, true);     // another animator: looked up again, index 2
  EXPECT_TRUE(other->getBool("Run"));
  EXPECT_FALSE(other->getBool("Walking"));
  Animator::ParameterSlot missing;
  anim->setBool("Nope", missing, true);
  anim->setBool("Nope", missing, true);
  EXPECT_EQ(loggedCount("Animator on 'Robot': parameter 'Nope' does not exist in 'test.json'"), 1);
}

TEST_F(AnimatorRun, LayerWeightsStartAtTheirDefaultsAndClamp) {
  EXPECT_EQ(anim->layerCount(), 3);
  EXPECT_FLOAT_EQ(anim->getLayerWeight(1), 0.f);
  EXPECT_FLOAT_EQ(anim->getLayerWeight(2), 1.f);
  anim->setLayerWeight(1, 1.4f);
  EXPECT_FLOAT_EQ(anim->getLayerWeight(1), 1.f);
  EXPECT_EQ(anim->layerIndex("Feet"), 1);
}

struct EventProbe : Behaviour {
  std::vector<int> calls;
  void shootStart(int i) { calls.push_back(i); }
  static void describe(Describe<EventProbe>& d) { d.method("shootStart", &EventProbe::shootStart); }
};
ENG_REGISTER(EventProbe);

TEST_F(AnimatorTest, StateEventsCallNamedMethodsOncePerPass) {
  auto& g = make("Terrorist");
  auto* probe = g.addComponent<EventProbe>();
  auto* a = g.addComponent<Animator>();
  a->setController(controller(R"({
    "layers": [{"states": [{"name": "Shoot", "length": 1, "loop": true,
                "events": [{"time": 0.0, "function": "shootStart", "int": 1},
                           {"time": 0.5, "function": "shootStart", "int": 3}]}]}]})"));
  stepSeconds(2.1f);
  EXPECT_EQ(probe->calls, (std::vector<int>{1, 3, 1, 3, 1}));
}

TEST_F(AnimatorTest, BoneKeyframesPoseTheVisualModel) {
  auto& root = make("Robot");
  auto& arm = make("Arm", {}, &root);
  auto* a = root.addComponent<Animator>();
  a->setController(controller(R"({
    "layers": [{"states": [{"name": "Wave", "length": 1, "loop": true, "bones": [
      {"path": "Arm", "keys": [{"time": 0, "rotation": [0, 0, 0]}, {"time": 1, "rotation": [0, 90, 0]}]},
      {"path": "Missing", "keys": [{"time": 0, "position": [0, 1, 0]}]}]}]}]})"));
  stepSeconds(0.5f);
  EXPECT_NEAR(arm.transform().localEulerAngles().y, 45.f, 0.5f);
  // At full weight the bone takes the clip's rotation on the side of the sphere it holds: a
  // bone held as the negated quaternion stays on that side.
  const Quat held = -arm.transform().localRotation();
  arm.transform().setLocalRotation(held);
  step();
  EXPECT_GT(glm::dot(arm.transform().localRotation(), held), 0.99f);
  EXPECT_NEAR(arm.transform().localEulerAngles().y, 46.5f, 0.1f);  // a frame further
}

TEST_F(AnimatorTest, SystemRunsAnimatorsInCreationOrderAndSkipsDestroyed) {
  std::vector<std::string> order;
  struct Tracker : Behaviour {
    std::vector<std::string>* order = nullptr;
    void onAnimatorMove() override { order->push_back(gameObject().name); }
  };
  auto makeAnimated = [&](const char* name) {
    auto& g = make(name);
    g.addComponent<Tracker>()->order = &order;
    g.addComponent<Animator>()->setController(controller(kLocomotion));
    return &g;
  };
  GameObject* a = makeAnimated("a");
  makeAnimated("b");
  GameObject* c = makeAnimated("c");
  (void)a;
  step();
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
  world.destroy(*c);
  step();
  order.clear();
  step();
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(AnimationSystem::of(world).size(), 2u);
}

TEST_F(AnimatorTest, NoControllerIsHarmless) {
  auto& g = make("Empty");
  auto* a = g.addComponent<Animator>();
  a->setBool("Jump", true);
  a->setBool("Fly", true);
  step();
  EXPECT_EQ(a->layerCount(), 0);
  EXPECT_FALSE(a->currentState().valid());
  EXPECT_EQ(loggedCount("Animator on 'Empty': setBool 'Jump' ignored, no controller is assigned"), 1);
  EXPECT_EQ(Log::lines().size(), 1u);
}

}  // namespace

namespace {
using namespace eng;
using LimbIK = eng::test::World;

struct FootPlacer : Behaviour {
  Animator* anim = nullptr;
  Vec3 target{0};
  void onAnimatorIK(int) override {
    anim->setIKPosition(AvatarIKGoal::LeftFoot, target);
    anim->setIKPositionWeight(AvatarIKGoal::LeftFoot, 1);
  }
};

TEST_F(LimbIK, TwoBoneChainPutsTheFootOnItsTarget) {
  auto& robot = make("Robot");
  auto& hip = make("HipL", {0, 1, 0}, &robot);
  auto& knee = make("KneeL", {0, 0.5f, 0.05f}, &hip);
  auto& foot = make("FootL", {0, 0, -0.05f}, &knee);
  auto* a = robot.addComponent<Animator>();
  a->setController(AnimatorController::parse(Json::parse(R"({
    "ikChains": {"LeftFoot": ["HipL", "HipL/KneeL", "HipL/KneeL/FootL"]},
    "layers": [{"states": [{"name": "Idle"}]}, {"ikPass": true, "states": [{"name": "Empty"}]}]})"),
                                             "legs.json")
                       .value());
  auto* placer = robot.addComponent<FootPlacer>();
  placer->anim = a;
  // Segments of 0.5025 m each: a point 0.6 m from the hip is in reach.
  placer->target = {0.2f, 0.5f, 0.3f};
  step();
  EXPECT_LT(distance(foot.transform().position(), placer->target), 1e-3f);
  EXPECT_NEAR(distance(knee.transform().position(), hip.transform().position()), std::sqrt(0.5f * 0.5f + 0.05f * 0.05f),
              1e-4);
  // Out of reach: the leg points straight at the target.
  placer->target = {0, 1, -3};
  step();
  Vec3 toTarget = normalized(placer->target - hip.transform().position());
  Vec3 toFoot = normalized(foot.transform().position() - hip.transform().position());
  EXPECT_GT(dot(toTarget, toFoot), 0.999f);
}
}  // namespace
