#include "vehicles/excavator_controls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/slider.h"
#include "state/game_manager.h"
#include "tests/support/world_fixture.h"

namespace game {
namespace {

// The excavator with its four joints, their levers and the sound, load and unload objects.
class Excavator : public eng::test::World {
 protected:
  Excavator() {
    eng::GameObject& root = make("Tank");
    c = root.addComponent<ExcavatorControls>();
    for (const char* n : {"Body", "Elbow", "Arm", "Hand"}) {
      levers.push_back(make(std::string(n) + "Lever").addComponent<eng::Slider>());
      levers.back()->setValueWithoutNotify(0.5f);
      joints.push_back(&make(std::string(n) + "_T", {0, 0, 0}, &root).transform());
    }
    c->Body = levers[0];
    c->Elbow = levers[1];
    c->Arm = levers[2];
    c->Hand = levers[3];
    c->Body_T = joints[0];
    c->Elbow_T = joints[1];
    c->Arm_T = joints[2];
    c->Hand_T = joints[3];
    c->minBody = -30, c->maxBody = 30;
    c->minElbow = -20, c->maxElbow = 10;
    c->minArm = 20, c->maxArm = 60;
    c->minHand = -75, c->maxHand = 40;
    sound = &make("Sound", {0, 0, 0}, &root);
    sound->setActive(false);
    particle = &make("SnowParticle", {0, 0, 0}, &root);
    particle->setActive(false);
    load = &make("SnowObject", {0, 0, 0}, &root);
    c->Sound = sound;
    c->SnowParticle = particle;
    c->SnowObject = load;
  }

  bool& flag(int joint) {
    GameManager& gm = GameManager::Instance();
    bool* f[] = {&gm.Exc_Body, &gm.Exc_Elbow, &gm.Exc_Arm, &gm.Exc_Hands};
    return *f[joint];
  }
  /// The joint's turning component as the engine gives it (0..360).
  float reading(int joint) const {
    eng::Vec3 e = joints[size_t(joint)]->localEulerAngles();
    return joint == 0 ? e.y : e.x;
  }
  void setReading(int joint, float deg) {
    joints[size_t(joint)]->setLocalEulerAngles(joint == 0 ? eng::Vec3(0, deg, 0) : eng::Vec3(deg, 0, 0));
  }

  ExcavatorControls* c = nullptr;
  std::vector<eng::Slider*> levers;
  std::vector<eng::Transform*> joints;
  eng::GameObject *sound = nullptr, *particle = nullptr, *load = nullptr;
};

struct JointCase {
  int joint;
  const char* name;
  float step, min, max;
};

// The joint table: each joint turns by its own step per frame, up while its lever is above
// the middle and down below it, each stopping at most one step past its limit.
TEST_F(Excavator, EachJointStepsPerFrameAndStopsAtMostOneStepPastItsLimit) {
  const JointCase table[] = {
      {0, "body", 0.4f, -30, 30}, {1, "elbow", 0.3f, -20, 10}, {2, "arm", 0.3f, 20, 60}, {3, "bucket", 1.0f, -75, 40}};
  for (const JointCase& jc : table) {
    SCOPED_TRACE(jc.name);
    for (int j = 0; j < 4; ++j) setReading(j, 0);
    flag(jc.joint) = true;
    levers[size_t(jc.joint)]->setValueWithoutNotify(1);
    step();
    EXPECT_NEAR(eng::signedAngle(reading(jc.joint)), jc.step, 1e-3f);
    EXPECT_TRUE(sound->activeSelf()) << "shown while the joint moves";
    for (int j = 0; j < 4; ++j) {
      if (j != jc.joint) {
        EXPECT_NEAR(eng::signedAngle(reading(j)), 0, 1e-3f) << "only the chosen joint moves";
      }
    }

    step(400);
    float top = eng::signedAngle(reading(jc.joint));
    EXPECT_GE(top, jc.max);
    EXPECT_LT(top, jc.max + jc.step + 1e-3f);
    EXPECT_FALSE(sound->activeSelf()) << "hidden once the joint is at its limit";

    // The other way at once, down to the minimum.
    levers[size_t(jc.joint)]->setValueWithoutNotify(0);
    step();
    EXPECT_NEAR(eng::signedAngle(reading(jc.joint)), top - jc.step, 1e-3f);
    EXPECT_TRUE(sound->activeSelf());
    step(600);
    float bottom = eng::signedAngle(reading(jc.joint));
    EXPECT_LE(bottom, jc.min);
    EXPECT_GT(bottom, jc.min - jc.step - 1e-3f);
    EXPECT_NEAR(c->angle, bottom, 1e-3f) << "the readout is the angle the limit test saw";
    flag(jc.joint) = false;
  }
}

TEST_F(Excavator, EngineAnglesAboveOneEightyAreReadAsNegative) {
  // 350 is -10: with the body's minimum at -10 it cannot go lower, at -12 it can.
  GameManager::Instance().Exc_Body = true;
  levers[0]->setValueWithoutNotify(0);
  c->minBody = -10;
  setReading(0, 350);
  sound->setActive(true);
  step();
  EXPECT_NEAR(reading(0), 350, 1e-3f);
  EXPECT_NEAR(c->angle, -10, 1e-3f);
  EXPECT_FALSE(sound->activeSelf());
  c->minBody = -12;
  step();
  EXPECT_NEAR(reading(0), 349.6f, 1e-3f);
  EXPECT_TRUE(sound->activeSelf());
}

TEST_F(Excavator, ALeverAtTheMiddleMovesNothingAndLeavesTheSound) {
  GameManager::Instance().Exc_Elbow = true;
  sound->setActive(true);
  step(10);
  EXPECT_NEAR(reading(1), 0, 1e-4f);
  EXPECT_TRUE(sound->activeSelf());
  GameManager::Instance().Exc_Elbow = false;
  levers[1]->setValueWithoutNotify(1);
  step(10);
  EXPECT_NEAR(reading(1), 0, 1e-4f) << "an untouched lever moves nothing either";
}

TEST_F(Excavator, TheFirstTouchedJointInBodyElbowArmBucketOrderWins) {
  for (eng::Slider* l : levers) l->setValueWithoutNotify(1);
  GameManager& gm = GameManager::Instance();
  gm.Exc_Hands = gm.Exc_Arm = gm.Exc_Elbow = true;
  setReading(2, 30);
  step(5);
  EXPECT_NEAR(eng::signedAngle(reading(1)), 1.5f, 1e-3f);
  EXPECT_NEAR(reading(2), 30, 1e-3f);
  EXPECT_NEAR(reading(3), 0, 1e-3f);
  gm.Exc_Body = true;
  step(5);
  EXPECT_NEAR(reading(0), 2.0f, 1e-3f);
  EXPECT_NEAR(eng::signedAngle(reading(1)), 1.5f, 1e-3f);
  EXPECT_EQ(loggedCount("body"), 1) << "one line when the body lever is touched";
}

// "body" is written when the lever is first held, then once a second while it stays held,
// with the lever at the middle too; letting go and holding again writes it at once.
TEST_F(Excavator, TheBodyLineIsWrittenOnHoldingAndThenOnceASecond) {
  GameManager& gm = GameManager::Instance();
  gm.Exc_Body = true;
  step(7);
  EXPECT_EQ(loggedCount("body"), 1);
  step(60 * 2 - 7);
  EXPECT_EQ(loggedCount("body"), 2) << "after one second of holding";
  step(60);
  EXPECT_EQ(loggedCount("body"), 3);
  gm.Exc_Body = false;
  step(1);
  gm.Exc_Body = true;
  step(1);
  EXPECT_EQ(loggedCount("body"), 4);
  EXPECT_NEAR(reading(0), 0, 1e-4f);
}

// The bucket's lowered flag follows the engine reading after a move: down into 289..330
// raises it, up past 330 lowers it, anything else leaves it as it was.
TEST_F(Excavator, TheBucketLoweredFlagFollowsItsEngineAngle) {
  struct Case {
    float from;
    float lever;
    bool before, after;
  } cases[] = {
      {331, 0, false, true},                         // down to 330: in the band
      {290, 0, false, true},                         // down to 289: still in
      {289, 0, false, false}, {289, 0, true, true},  // down to 288: below the band, unchanged
      {330, 1, true, false},                         // up to 331: above 330 clears it
      {300, 1, true, true},                          // up inside the band: unchanged
      {10, 0, true, true},                           // down to 9: unchanged
  };
  GameManager& gm = GameManager::Instance();
  gm.Exc_Hands = true;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.from);
    setReading(3, k.from);
    levers[3]->setValueWithoutNotify(k.lever);
    gm.Exc_Down = k.before;
    step();
    EXPECT_EQ(gm.Exc_Down, k.after);
  }
  // The other joints never touch it.
  gm.Exc_Hands = false;
  gm.Exc_Arm = true;
  gm.Exc_Down = false;
  levers[2]->setValueWithoutNotify(0);
  setReading(2, 331);
  c->minArm = -80;
  step();
  EXPECT_FALSE(gm.Exc_Down);
}

TEST_F(Excavator, ATippedBucketOverTheUnloadingPlaceEmptiesItsLoadForTwoAndAHalfSeconds) {
  GameManager& gm = GameManager::Instance();
  gm.Exc_Down = gm.inHand = true;
  step(3);
  EXPECT_TRUE(load->activeSelf()) << "nothing happens away from the unloading place";
  gm.At_location = true;
  step();
  EXPECT_TRUE(particle->activeSelf());
  EXPECT_FALSE(load->activeSelf());
  EXPECT_FALSE(gm.inHand);
  stepSeconds(2.4f);
  EXPECT_TRUE(particle->activeSelf());
  stepSeconds(0.2f);
  EXPECT_FALSE(particle->activeSelf());
}

TEST_F(Excavator, UnsetLeversAndJointsMoveNothing) {
  c->Elbow = nullptr;
  c->Arm_T = nullptr;
  GameManager& gm = GameManager::Instance();
  gm.Exc_Elbow = true;
  step(3);
  gm.Exc_Elbow = false;
  gm.Exc_Arm = true;
  levers[2]->setValueWithoutNotify(1);
  step(3);
  EXPECT_NEAR(reading(1), 0, 1e-4f);
  EXPECT_FALSE(sound->activeSelf());
}

}  // namespace
}  // namespace game
