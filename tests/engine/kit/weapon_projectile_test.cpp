/*
 * Checks a projectile's flight, its expiry and the damage it deals, first by calling hit directly
 * and then through a physics contact. Damage arrives as a call to ApplyDamage by name, so the
 * Armour component here describes that method and adds up what it receives.
 */
#include "engine/kit/weapon_projectile.h"

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/world_fixture.h"

namespace {

using Projectile = eng::test::World;

struct Armour : eng::Behaviour {
  int taken = 0;
  void ApplyDamage(int d) { taken += d; }
  static void describe(eng::Describe<Armour>& d) { d.method("ApplyDamage", &Armour::ApplyDamage); }
};
// Has no ApplyDamage, so a hit on its object must pass it over without failing.
struct Deaf : eng::Behaviour {};
ENG_REGISTER(Armour);
ENG_REGISTER(Deaf);

TEST_F(Projectile, FliesForwardAndExpires) {
  auto& p = makeWith<eng::WeaponProjectile>("Rocket");
  p.speed = 60;
  p.lifetime = 0.5f;
  p.transform().setRotation(eng::euler(0, 90, 0));  // facing +x
  step(20);
  EXPECT_NEAR(p.transform().position().x, 20, 1e-3);
  EXPECT_NEAR(p.transform().position().z, 0, 1e-3);
  // Frame 29 is still inside the 0.5 s lifetime and frame 30 completes it.
  step(9);
  EXPECT_NE(world.find("Rocket"), nullptr);
  step();
  EXPECT_EQ(world.find("Rocket"), nullptr) << "gone after its 0.5 s";
}

TEST_F(Projectile, HitSendsApplyDamageToEveryComponentOnce) {
  auto& fx = make("Blast", {0, -50, 0});
  auto& shooter = make("Jet");
  auto& gun = make("Gun", {0, 0, 0}, &shooter);
  auto& target = make("Tank", {5, 0, 0});
  auto* a = target.addComponent<Armour>();
  auto* b = target.addComponent<Armour>();
  target.addComponent<Deaf>();

  auto& p = makeWith<eng::WeaponProjectile>("Shell", {4, 1, 0});
  p.damage = 25;
  p.effect = &fx;
  p.owner = &shooter;
  // The gun is a child of the owner, so the exemption has to cover the owner's whole hierarchy. A
  // refused hit also leaves the projectile unspent for the next call.
  EXPECT_FALSE(p.hit(gun)) << "the shooter is never hit";
  EXPECT_TRUE(p.hit(target));
  EXPECT_FALSE(p.hit(target)) << "one hit per projectile";
  EXPECT_EQ(a->taken, 25);
  EXPECT_EQ(b->taken, 25);
  eng::GameObject* copy = world.find("Blast(Clone)");
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(eng::approximately(copy->transform().position(), eng::Vec3(4, 1, 0))) << "spawned where it hit";
  step();
  EXPECT_EQ(world.find("Shell"), nullptr);
}

TEST_F(Projectile, APhysicsContactDeliversTheHit) {
  eng::Physics::of(world);
  auto& target = make("Tank", {3, 0, 0});
  target.addComponent<eng::BoxCollider>()->setSize({2, 2, 2});
  auto* armour = target.addComponent<Armour>();
  auto& p = makeWith<eng::WeaponProjectile>("Shell", {0, 0, 0});
  p.transform().setRotation(eng::euler(0, 90, 0));
  p.speed = 30;
  p.damage = 40;
  auto* body = p.gameObject().addComponent<eng::Rigidbody>();
  body->setIsKinematic(true);
  auto* sphere = p.gameObject().addComponent<eng::SphereCollider>();
  sphere->setRadius(0.2f);
  sphere->setIsTrigger(true);
  // At 0.5 m a frame the sphere touches the box face at x = 2 in about the fourth frame. The limit
  // of 30 turns a miss into a failed check instead of an endless loop.
  for (int i = 0; i < 30 && armour->taken == 0; ++i) step();
  EXPECT_EQ(armour->taken, 40);
  step();
  EXPECT_EQ(world.find("Shell"), nullptr);
}

}  // namespace
