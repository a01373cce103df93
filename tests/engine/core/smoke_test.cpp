/*
 * Runs one logging component through a real world to check the order of lifecycle calls, a timed
 * sequence and the copying of an object tree. Probe writes a word to a log owned by the test for
 * each callback, so the log must be set before the first callback runs. Both tests therefore add
 * or copy it inside an AwakeBatch and set the pointer before the batch closes.
 */
#include <gtest/gtest.h>

#include "engine/core/reflect.h"
#include "tests/support/world_fixture.h"

namespace {
using namespace eng;
using Smoke = eng::test::World;

struct Probe : Behaviour {
  std::vector<std::string>* log = nullptr;
  int value = 3;
  Ref<GameObject> other;
  void awake() override { log->push_back("awake"); }
  void onEnable() override { log->push_back("enable"); }
  void start() override { log->push_back("start"); }
  void fixedUpdate() override { log->push_back("fixed"); }
  void update() override { log->push_back("update"); }
  void lateUpdate() override { log->push_back("late"); }
  Sequence seq() {
    log->push_back("seq0");
    co_await wait(0.05);
    log->push_back("seq1");
  }
  // The log pointer is not described, so the clone test sets it on the copy by hand.
  static void describe(Describe<Probe>& d) { d.field("value", &Probe::value).field("other", &Probe::other); }
};
ENG_REGISTER(Probe);

TEST_F(Smoke, OrderWithLog) {
  std::vector<std::string> log;
  auto& g = make("a");
  {
    eng::World::AwakeBatch b(world);
    auto* p = g.addComponent<Probe>();
    p->log = &log;
  }
  step(2);
  // A frame of 1/60 s is shorter than the 0.02 s fixed step, so the first frame has no "fixed" and
  // the second has one, ahead of its update.
  std::vector<std::string> want{"awake", "enable", "start", "update", "late", "fixed", "update", "late"};
  EXPECT_EQ(log, want);
  g.get<Probe>()->startSequence(g.get<Probe>()->seq());
  // Starting a sequence runs its body at once up to the first co_await.
  EXPECT_EQ(log.back(), "seq0");
  // Three frames of 1/60 s make up the 0.05 s wait.
  step(3);
  EXPECT_EQ(std::count(log.begin(), log.end(), "seq1"), 1);
}

TEST_F(Smoke, InstantiateRemaps) {
  auto& root = make("root");
  auto& child = make("child", {}, &root);
  std::vector<std::string> log;
  Probe* p;
  {
    eng::World::AwakeBatch b(world);
    p = root.addComponent<Probe>();
    p->log = &log;
  }
  p->value = 7;
  p->other = &child;
  GameObject* c;
  {
    eng::World::AwakeBatch b(world);
    c = world.instantiate(root);
    c->get<Probe>()->log = &log;
  }
  ASSERT_TRUE(c);
  EXPECT_EQ(c->name, "root(Clone)");
  EXPECT_EQ(c->get<Probe>()->value, 7);
  // The source's other points at its own child, so the clone's must point at the cloned child and
  // not at the original.
  EXPECT_EQ(c->get<Probe>()->other.get(), &c->transform().child(0)->gameObject());
}
}  // namespace
