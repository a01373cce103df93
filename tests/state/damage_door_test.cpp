// The damage door and the active form: every receiver is reached through one typed interface,
// a hit survives receivers that remove one another, and the form in play is found through a
// swap and a change of scene.
#include <gtest/gtest.h>

#include "state/damageable.h"
#include "state/game_manager.h"
#include "state/player_form.h"
#include "state/player_health_manager.h"
#include "tests/support/world_fixture.h"

namespace game {

/// A receiver with hit points that, when hurt, removes the component named in `removes`.
class Armour : public eng::Behaviour, public Damageable {
 public:
  int hp = 100;
  eng::Component* removes = nullptr;
  void TakeDamage(int amount, eng::GameObject* source) override {
    hp -= amount;
    lastSource = source;
    if (removes) world().destroyImmediate(*removes);
  }
  bool IsDead() const override { return hp <= 0; }
  eng::GameObject* lastSource = nullptr;
};
ENG_REGISTER(Armour);

namespace {

using DamageDoor = eng::test::World;

TEST_F(DamageDoor, EachReceiverOnAnObjectTakesAHitOnceAndOneRemovedMeanwhileIsSkipped) {
  GameManager::Instance().playerhealthamount = 1;
  eng::GameObject& target = make("Target");
  eng::GameObject& shot = make("Shot");
  target.addComponent<eng::Behaviour>();  // takes no damage
  auto* first = target.addComponent<Armour>();
  auto* health = target.addComponent<PlayerHealthManager>();  // its door sits behind another base
  auto* last = target.addComponent<Armour>();
  EXPECT_EQ(damageablesOf(target), (std::vector<Damageable*>{first, health, last}));
  EXPECT_EQ(damageableOf(target), first);

  EXPECT_EQ(damageAll(target, 30, &shot), 3);
  EXPECT_EQ(first->hp, 70);
  EXPECT_EQ(first->lastSource, &shot);
  EXPECT_FLOAT_EQ(GameManager::Instance().playerhealthamount, 0.99f) << "the player's share, whatever the amount";
  EXPECT_EQ(last->hp, 70);

  EXPECT_EQ(damageAll(target, 30, &shot, first), 2) << "all but the one handing the hit on";
  EXPECT_EQ(first->hp, 70);

  first->removes = last;
  EXPECT_EQ(damageAll(target, 80, nullptr), 2) << "the last one was removed before its turn";
  EXPECT_TRUE(first->IsDead());
  EXPECT_EQ(damageablesOf(target).size(), 2u);
}

TEST_F(DamageDoor, TheFormInPlayIsFoundThroughTheSwapAndANewScene) {
  eng::GameObject& robot = make("Player");
  eng::GameObject& car = make("Tank");
  robot.tag = car.tag = "Player";
  car.setActive(false);
  EXPECT_EQ(activePlayerForm(world), &robot);
  EXPECT_EQ(namedPlayerObject(world), &robot);
  // The robot is hidden; the excavator, shown, gets the tag only half a second later.
  robot.setActive(false);
  car.tag = "Untagged";
  car.setActive(true);
  EXPECT_EQ(activePlayerForm(world), &car);
  EXPECT_EQ(activePlayerTransform(world), &car.transform());
  EXPECT_EQ(namedPlayerObject(world), nullptr) << "the object named \"Player\" is parked";
  car.setActive(false);
  EXPECT_EQ(activePlayerForm(world), nullptr) << "no form in play";

  world.clear();
  step();
  eng::GameObject& jet = make("Player");
  jet.tag = "Player";
  EXPECT_EQ(activePlayerForm(world), &jet);
  EXPECT_EQ(namedPlayerObject(world), &jet) << "a new object named \"Player\" is found again";
}

}  // namespace
}  // namespace game
