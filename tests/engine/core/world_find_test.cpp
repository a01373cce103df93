// The World's find queries keep their answers (creation order, active objects and enabled
// components only) while objects are retagged, switched, destroyed and given components.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/world.h"

namespace {
using namespace eng;

// Derived lets a query for Base be checked for subclasses too, while Other must never show up in
// it.
struct Base : Behaviour {};
struct Derived : Base {};
struct Other : Behaviour {};

// What the queries must answer, walked the slow way over every object.
template <class T>
std::vector<T*> expectedOfType(const World& w) {
  // The result follows the order of liveObjects() and, within an object, the order of its
  // components. The finds are compared as whole vectors, so order counts as much as content.
  std::vector<T*> out;
  for (GameObject* go : w.liveObjects())
    if (go->activeInHierarchy())
      for (auto& c : go->components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed() && c->enabled()) out.push_back(t);
  return out;
}

// Compares the tag strings of active objects directly, with no index between, so it shows what a
// retag must lead to at once.
std::vector<GameObject*> expectedWithTag(const World& w, const std::string& tag) {
  std::vector<GameObject*> out;
  for (GameObject* go : w.liveObjects())
    if (go->tag == tag && go->activeInHierarchy()) out.push_back(go);
  return out;
}

// Three objects created in the order a, b, child, with child under b, so that switching or
// destroying b reaches child as well. A query for Base starts out with three answers: a's Base,
// b's Derived and child's Base. Only a and b are tagged "Enemy".
struct Scene {
  World world;
  GameObject* a;
  GameObject* b;
  GameObject* child;
  Scene() {
    a = &world.create("a");
    b = &world.create("b");
    child = &world.create("child", &b->transform());
    a->addComponent<Base>();
    b->addComponent<Derived>();
    child->addComponent<Base>();
    child->addComponent<Other>();
    a->tag = b->tag = "Enemy";
  }
};

// The name doubles as the gtest parameter name, so it must be unique and made of letters, digits
// and underscores.
struct Case {
  const char* what;
  std::function<void(Scene&)> change;
};

class WorldFind : public ::testing::TestWithParam<Case> {};

// Compares each query with its slow walk. The single-result finds must give the first entry of the
// full list, or null when that is empty. The trace adds to a failure which stage it came from.
void expectAllAgree(const World& w, const char* when) {
  SCOPED_TRACE(when);
  EXPECT_EQ(w.findObjectsOfType<Base>(), expectedOfType<Base>(w));
  EXPECT_EQ(w.findObjectsOfType<Derived>(), expectedOfType<Derived>(w));
  EXPECT_EQ(w.findObjectsOfType<Other>(), expectedOfType<Other>(w));
  auto bases = expectedOfType<Base>(w);
  EXPECT_EQ(w.findObjectOfType<Base>(), bases.empty() ? nullptr : bases.front());
  for (const char* tag : {"Enemy", "Player", "Untagged"}) {
    auto tagged = expectedWithTag(w, tag);
    EXPECT_EQ(w.findAllWithTag(tag), tagged) << tag;
    EXPECT_EQ(w.findWithTag(tag), tagged.empty() ? nullptr : tagged.front()) << tag;
  }
}

TEST_P(WorldFind, AnswersStayRightAfterAChange) {
  // Each case gets a fresh Scene, so no change leaks into the next.
  Scene s;
  // Query first, so what is kept from earlier queries has to follow the change.
  expectAllAgree(s.world, "before");
  GetParam().change(s);
  expectAllAgree(s.world, "after the change");
  // A step carries out the destroys that wait for the end of the frame, so the answers are
  // compared both while one is pending and after it is done.
  s.world.step();
  expectAllAgree(s.world, "after the end of frame");
}

INSTANTIATE_TEST_SUITE_P(
    Changes, WorldFind,
    ::testing::Values(Case{"componentOnAnOlderObject", [](Scene& s) { s.a->addComponent<Derived>(); }},
                      Case{"newObjectWithComponents",
                           [](Scene& s) {
                             auto& n = s.world.create("n");
                             n.addComponent<Derived>();
                             n.tag = "Enemy";
                             // This component is made after n's, yet a is the older object, so it
                             // must be listed ahead of n's Derived. Simply appending new
                             // components to a kept list would give the wrong order.
                             s.a->addComponent<Base>();
                           }},
                      Case{"componentDestroyedThenAnotherAdded",
                           [](Scene& s) {
                             // One Base goes and one comes, so their number stays the same; a kept
                             // list judged by its length alone would still hold the destroyed one.
                             s.world.destroyImmediate(*s.child->get<Base>());
                             s.child->addComponent<Base>();
                           }},
                      Case{"componentDestroyedAtEndOfFrame", [](Scene& s) { s.world.destroy(*s.b->get<Derived>()); }},
                      Case{"parentDeactivated", [](Scene& s) { s.b->setActive(false); }},
                      Case{"parentReactivated",
                           [](Scene& s) {
                             s.b->setActive(false);
                             // Asking while b is inactive refreshes the kept answer without b and
                             // child, so reactivation has to bring both back.
                             s.world.findObjectsOfType<Base>();
                             s.b->setActive(true);
                           }},
                      Case{"componentDisabled", [](Scene& s) { s.a->get<Base>()->setEnabled(false); }},
                      Case{"objectDestroyed", [](Scene& s) { s.world.destroy(*s.b); }},
                      Case{"objectDestroyedImmediately", [](Scene& s) { s.world.destroyImmediate(*s.a); }},
                      Case{"objectInstantiated", [](Scene& s) { s.world.instantiate(*s.b); }},
                      Case{"retagged",
                           [](Scene& s) {
                             // One object leaves "Enemy" for a new tag while another joins it, so
                             // both tags' answers change.
                             s.a->tag = "Player";
                             s.child->tag = "Enemy";
                           }},
                      Case{"olderObjectJoinsATagLater",
                           [](Scene& s) {
                             // The child takes the tag first, but a was created earlier, so
                             // findWithTag("Player") must answer a.
                             s.child->tag = "Player";
                             s.a->tag = "Player";
                           }},
                      Case{"retaggedBackToUntagged", [](Scene& s) { s.b->tag = "Untagged"; }},
                      Case{"retaggedWhileBeingDestroyed",
                           [](Scene& s) {
                             // The destroy is still pending when the tag changes, so the retag
                             // must neither lose the object early nor keep it after the step.
                             s.world.destroy(*s.a);
                             s.a->tag = "Player";
                           }},
                      Case{"everythingCleared", [](Scene& s) { s.world.clear(); }}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.what); });


// ---- remembered casts -------------------------------------------------------------------------

struct Mid0 : Behaviour {};
struct Mid1 : Behaviour {};
// Each N makes a distinct exact type; even ones derive from Mid0 and odd ones from Mid1, so
// Leaf<7> is a Mid1.
template <int N>
struct Leaf : std::conditional_t<N % 2 == 0, Mid0, Mid1> {};

// More exact types than a cast remembers, asked in turns, so the memo fills, probes past taken
// slots and then stops taking more: every answer must stay dynamic_cast's.
TEST(FastCast, AgreesWithDynamicCastBeyondWhatItRemembers) {
  World w;
  GameObject& go = w.create("Many");
  std::vector<Component*> comps;
  // The fold adds Leaf<0> to Leaf<119> in order, so comps[N] holds the Leaf<N>. All sit on one
  // object, which must accept that many components.
  [&]<int... N>(std::integer_sequence<int, N...>) {
    (comps.push_back(go.addComponent<Leaf<N>>()), ...);
  }(std::make_integer_sequence<int, 120>{});
  // Neither of these two derives from Mid0 or Mid1, so those casts also meet types for which both
  // answers are null.
  comps.push_back(go.addComponent<Other>());
  comps.push_back(&go.transform());
  // The first round meets each type for the first time; the later rounds ask again, both for types
  // that were remembered and for those that found no room.
  for (int round = 0; round < 3; ++round)
    for (Component* c : comps) {
      const Object* o = c;
      EXPECT_EQ(fastCast<Mid0>(c), dynamic_cast<Mid0*>(c));
      EXPECT_EQ(fastCast<Mid1>(c), dynamic_cast<Mid1*>(c));
      EXPECT_EQ(fastCast<Behaviour>(c), dynamic_cast<Behaviour*>(c));
      // Only one entry in comps matches here, so nearly every answer is a null, and a null has to
      // be right on repeated asking too.
      EXPECT_EQ(fastCast<Leaf<7>>(c), dynamic_cast<Leaf<7>*>(c));
      EXPECT_EQ(fastCast<Component>(o), dynamic_cast<const Component*>(o));
      // A component is an Object but not a GameObject, so this downcast must fail for every entry.
      EXPECT_EQ(fastCast<GameObject>(o), nullptr);
    }
  EXPECT_EQ(fastCast<GameObject>(static_cast<Object*>(&go)), &go);
  // A null pointer has no dynamic type to look up and must come back as null.
  EXPECT_EQ(fastCast<Component>(static_cast<Object*>(nullptr)), nullptr);
  // Half of the 120 leaves, those with even N, derive from Mid0.
  EXPECT_EQ(go.getAll<Mid0>().size(), 60u);
  EXPECT_EQ(go.get<Leaf<9>>(), comps[9]);
}

}  // namespace
