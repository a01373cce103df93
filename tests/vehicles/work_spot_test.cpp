/*
 * Moves an excavator bucket by hand around a heap and a skip and checks what they write into the
 * shared GameManager: inHand once a load is scooped, At_location while the bucket is over the
 * skip. The fixture builds the scene, mouthAt() places the bucket, and a step() lets the spots
 * react before the flags are read. The last test borrows only the world, to drive a body into a
 * wall and read the camera's shake.
 */
#include "vehicles/work_spot.h"

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "state/game_manager.h"
#include "tests/support/world_fixture.h"
#include "vehicles/camera_shake.h"
#include "vehicles/excavator_controls.h"
#include "vehicles/impact_shake.h"

namespace game {
namespace {

// A bucket (the excavator's Hand_T, moved by hand here), a snow heap and a skip.
class WorkSpots : public eng::test::World {
 protected:
  WorkSpots() {
    eng::GameObject& tank = make("Tank");
    exc = tank.addComponent<ExcavatorControls>();
    bucket = &make("Hand_T", {0, 5, 0}, &tank).transform();
    load = &make("SnowObject", {0, 0, 0}, &bucket->gameObject());
    // The load starts hidden, so finding it active later proves that the scoop switched it on.
    load->setActive(false);
    exc->Hand_T = bucket;
    exc->SnowObject = load;
    heap = &make("SnowHeap", {10, 0, 0});
    auto* h = heap->addComponent<WorkSpot>();
    h->radius = 2;
    h->height = 1.5f;
    skip = make("Skip", {-10, 0, 0}).addComponent<WorkSpot>();
    skip->unloading = true;
    skip->radius = 1.5f;
    skip->height = 3;
  }
  /// Puts the bucket's mouth (0.5 m out along its forward) at `p`.
  void mouthAt(eng::Vec3 p) { bucket->setPosition(p - bucket->forward() * 0.5f); }

  ExcavatorControls* exc = nullptr;
  eng::Transform* bucket = nullptr;
  eng::GameObject *load = nullptr, *heap = nullptr;
  WorkSpot* skip = nullptr;
};

TEST_F(WorkSpots, WorkingTheBucketInsideAHeapScoopsALoad) {
  GameManager& gm = GameManager::Instance();
  mouthAt({10, 3, 0});  // above the heap
  gm.Exc_Hands = true;
  step();
  EXPECT_FALSE(gm.inHand);
  // The mouth is 1.5 and 0.5 m off the heap's centre, about 1.58 m against a radius of 2, and 1 m
  // up against a height of 1.5.
  mouthAt({11.5f, 1, 0.5f});  // in it, but the bucket lever is not touched
  gm.Exc_Hands = false;
  step();
  EXPECT_FALSE(gm.inHand);
  gm.Exc_Hands = true;
  step();
  EXPECT_TRUE(gm.inHand);
  EXPECT_TRUE(load->activeSelf());
  EXPECT_FALSE(gm.At_location) << "a heap is no unloading place";
}

TEST_F(WorkSpots, TheSkipHoldsAtLocationWhileTheBucketIsOverIt) {
  GameManager& gm = GameManager::Instance();
  // About 1.12 m off the skip's centre, inside its 1.5 m radius, and below its height of 3.
  mouthAt({-10.5f, 2.5f, 1});
  step();
  EXPECT_TRUE(gm.At_location);
  mouthAt({-10, 2.5f, 3});
  step();
  EXPECT_FALSE(gm.At_location) << "cleared when the bucket leaves";
  mouthAt({-10, 2.5f, 0});
  step();
  // No step follows, so switching the skip off must itself clear the flag.
  skip->gameObject().setActive(false);  // the level ends
  EXPECT_FALSE(gm.At_location);
}

TEST_F(WorkSpots, NothingIsScoopedWhileTheExcavatorIsPutAway) {
  GameManager& gm = GameManager::Instance();
  mouthAt({10, 1, 0});
  gm.Exc_Hands = true;
  exc->gameObject().setActive(false);
  step();
  EXPECT_FALSE(gm.inHand);
}

// Hard contacts shake the camera for longer the harder they are, soft ones not at all.
TEST_F(WorkSpots, AHardHitShakesTheCameraSoftOnesDoNot) {
  auto& cam = makeWith<CameraShake>("CarCamera", {0, 5, -10});
  make("Wall", {0, 1, 6}).addComponent<eng::BoxCollider>()->setSize({10, 2, 1});
  // The body's front face is at z 4.5 and the wall's at 5.5, so at 1 m/s they meet after about a
  // second.
  eng::GameObject& body = make("Excavator", {0, 1, 3.5f});
  body.addComponent<eng::BoxCollider>()->setSize({2, 1, 2});
  auto* rb = body.addComponent<eng::Rigidbody>();
  rb->setUseGravity(false);
  auto* hit = body.addComponent<ImpactShake>();
  hit->Shake = &cam;
  rb->setVelocity({0, 0, 1});
  step(150);
  EXPECT_LT(rb->velocity().z, 0.9f) << "the wall stopped it";
  EXPECT_EQ(cam.shake, 0) << "a nudge at 1 m/s";
  body.transform().setPosition({0, 1, 0});
  rb->setVelocity({0, 0, 9});
  // Stops at the first step that shakes, so the value is read before later steps can change it.
  for (int i = 0; i < 60 && cam.shake == 0; ++i) step();
  EXPECT_GT(cam.shake, 0.5f) << "three times the threshold speed";
  EXPECT_LE(cam.shake, hit->maxSeconds);
}

}  // namespace
}  // namespace game
