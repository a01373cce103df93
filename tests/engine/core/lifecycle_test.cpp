/*
 * Pins down when a World calls its components and modules, and in what order, by comparing a
 * written log with the expected one. A test builds objects through the fixture, whose Rec
 * components append their callbacks to a shared global log, steps the world, and takes the log,
 * which empties it for the next comparison. The tag of a new Rec also travels through a global, so
 * rec() sets it before the component is built. Later tests cover the finders, lookups along the
 * hierarchy, and the copying of templates, where references between copied objects have to lead
 * into the copy.
 */
#include <gtest/gtest.h>

#include "engine/core/reflect.h"
#include "engine/input/input.h"
#include "tests/support/world_fixture.h"

namespace {
using namespace eng;

std::vector<std::string> g_log;
// Rec reads this while it is being constructed, so its tag is in place when awake runs inside
// addComponent; setting tagText afterwards would come too late for the first callbacks.
std::string g_nextTag = "r";
// Off by default because a frame need not hold exactly one fixed step, and extra or absent entries
// would upset the exact comparisons. The one test that switches it on steps by 0.02 s, which gives
// one fixed step per frame.
bool g_noteFixed = false;
void note(const std::string& s) { g_log.push_back(s); }

// Writes every callback it receives as "<tag>:<callback>".
struct Rec : Behaviour {
  std::string tagText = g_nextTag;
  std::function<void(Rec&)> onUpdate;
  void awake() override { note(tagText + ":awake"); }
  void onEnable() override { note(tagText + ":enable"); }
  void start() override { note(tagText + ":start"); }
  void fixedUpdate() override {
    if (g_noteFixed) note(tagText + ":fixed");
  }
  void update() override {
    note(tagText + ":update");
    if (onUpdate) onUpdate(*this);
  }
  void lateUpdate() override { note(tagText + ":late"); }
  void onGUI() override { note(tagText + ":gui"); }
  void onDisable() override { note(tagText + ":disable"); }
  void onDestroy() override { note(tagText + ":destroy"); }
};

// Overrides nothing: the World must never dispatch per-frame callbacks to it.
struct Quiet : Behaviour {};

// A module's fixed, update and late hooks come after the components' callbacks of the same stage,
// while beginGUI and endGUI enclose theirs. The "m:" prefix lets one log show both.
struct Stages : WorldModule {
  explicit Stages(World&) {}
  void onFrameStart() override { note("m:frameStart"); }
  void onFixedStep(float) override { note("m:fixedStep"); }
  void onUpdate() override { note("m:update"); }
  void onAnimate() override { note("m:animate"); }
  void onLateUpdate() override { note("m:late"); }
  void onBeginGUI() override { note("m:beginGUI"); }
  void onEndGUI() override { note("m:endGUI"); }
  void onEndOfFrame() override { note("m:endOfFrame"); }
};

class Lifecycle : public eng::test::World {
 protected:
  Lifecycle() {
    g_log.clear();
    g_noteFixed = false;
  }
  Rec& rec(GameObject& g, const std::string& t) {
    g_nextTag = t;
    return *g.addComponent<Rec>();
  }
  // The returned reference is made before the batch closes on the way out, so the caller gets a
  // component whose awake and enable entries are already in the log.
  Rec& recBatched(GameObject& g, const std::string& t) {
    eng::World::AwakeBatch b(world);
    return rec(g, t);
  }
  std::vector<std::string> take() { return std::exchange(g_log, {}); }
};

using Strings = std::vector<std::string>;

// Two frames of 0.02 s show the full order. start comes in the first only, and a destroy asked for
// in update lets the object finish late update and GUI before it is disabled and destroyed, just
// ahead of the module's end of frame.
TEST_F(Lifecycle, OneFrameRunsTheStepsInOrder) {
  g_noteFixed = true;
  world.module<Stages>();
  auto& g = make("g");
  Rec& r = recBatched(g, "r");
  // The invoke with delay 0 fires in the same frame, after the update stage and before animation.
  // The sequence stops at nextFrame() and writes its entry at that same point one frame later.
  r.onUpdate = [](Rec& self) {
    self.invoke([] { note("invoke"); }, 0);
    // The closure is a temporary that is gone when the coroutine resumes, so it must capture
    // nothing: captures live in the closure, not in the coroutine's own frame.
    self.startSequence([]() -> Sequence {
      co_await nextFrame();
      note("sequence");
    }());
    self.onUpdate = nullptr;
  };
  EXPECT_EQ(take(), (Strings{"r:awake", "r:enable"}));
  world.step(0.02f);  // exactly one fixed step
  EXPECT_EQ(take(), (Strings{"m:frameStart", "r:start", "r:fixed", "m:fixedStep", "r:update", "m:update", "invoke",
                             "m:animate", "r:late", "m:late", "m:beginGUI", "r:gui", "m:endGUI", "m:endOfFrame"}));
  r.onUpdate = [&](Rec& self) { world.destroy(self.gameObject()); };
  world.step(0.02f);
  EXPECT_EQ(take(),
            (Strings{"m:frameStart", "r:fixed", "m:fixedStep", "r:update", "m:update", "sequence", "m:animate",
                     "r:late", "m:late", "m:beginGUI", "r:gui", "m:endGUI", "r:disable", "r:destroy", "m:endOfFrame"}));
}

// One fixed step per frame means four reads a frame: fixed update, update, late update and GUI.
// The press gives DDDD, the next frame, with the key still down, hhhh, and the release four dots.
TEST_F(Lifecycle, InputEdgesHoldForTheWholeFrame) {
  struct Reader : Behaviour {
    std::string seen;
    void see() {
      seen += world().input().getKeyDown(Key::Space) ? "D" : (world().input().getKey(Key::Space) ? "h" : ".");
    }
    void fixedUpdate() override { see(); }
    void update() override { see(); }
    void lateUpdate() override { see(); }
    void onGUI() override { see(); }
  };
  auto& r = makeWith<Reader>();
  world.input().keyDown(Key::Space);
  world.step(0.02f);
  world.step(0.02f);
  world.input().keyUp(Key::Space);
  world.step(0.02f);
  EXPECT_EQ(r.seen, "DDDDhhhh....");
}

// Order follows the age of the object, not of the component: b's Rec is added first, yet a's
// entries come first in each stage. Both starts run before either update.
TEST_F(Lifecycle, CallbacksRunInCreationOrderAndOnlyWhenOverridden) {
  auto& a = make("a");
  auto& b = make("b");
  auto& q = *b.addComponent<Quiet>();
  rec(b, "b");
  rec(a, "a");  // added later, but its object is older
  take();
  step();
  EXPECT_EQ(take(), (Strings{"a:start", "b:start", "a:update", "b:update", "a:late", "b:late", "a:gui", "b:gui"}));
  for (Callback c : {Callback::Update, Callback::LateUpdate, Callback::OnGUI}) EXPECT_TRUE(q.skips(c));
  EXPECT_FALSE(b.get<Rec>()->skips(Callback::Update));
}

// awake and enable run as the component is added, but start is held for the next frame that finds
// it enabled. Two steps while disabled must therefore log nothing, not even start.
TEST_F(Lifecycle, StartWaitsForTheFirstEnabledFrame) {
  auto& g = make("g");
  Rec& r = rec(g, "r");
  r.setEnabled(false);
  EXPECT_EQ(take(), (Strings{"r:awake", "r:enable", "r:disable"}));
  step(2);
  EXPECT_TRUE(take().empty());
  r.setEnabled(true);
  step();
  EXPECT_EQ(take(), (Strings{"r:enable", "r:start", "r:update", "r:late", "r:gui"}));
  r.setEnabled(false);
  r.setEnabled(true);
  step();
  EXPECT_EQ(take(), (Strings{"r:disable", "r:enable", "r:update", "r:late", "r:gui"}));  // start only once
}

TEST_F(Lifecycle, ActivationReachesActiveDescendants) {
  auto& root = make("root");
  auto& child = make("child", {}, &root);
  auto& off = make("off", {}, &root);
  root.setActive(false);
  off.setActive(false);
  rec(root, "root");
  rec(child, "child");
  rec(off, "off");
  step();
  EXPECT_TRUE(take().empty());  // nothing wakes on an inactive object

  root.setActive(true);
  EXPECT_EQ(take(), (Strings{"root:awake", "root:enable", "child:awake", "child:enable"}));
  EXPECT_FALSE(off.activeInHierarchy());
  step();
  EXPECT_EQ(take(), (Strings{"root:start", "child:start", "root:update", "child:update", "root:late", "child:late",
                             "root:gui", "child:gui"}));

  root.setActive(false);
  EXPECT_EQ(take(), (Strings{"root:disable", "child:disable"}));
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  step();
  EXPECT_TRUE(take().empty());
  root.setActive(true);  // awake and start only the first time
  EXPECT_EQ(take(), (Strings{"root:enable", "child:enable"}));
  off.setActive(true);
  EXPECT_EQ(take(), (Strings{"off:awake", "off:enable"}));
}

// Both flags are up to date by the time onDisable runs. On root both are off, giving "--"; child
// lost only its place in the active tree, giving "self-".
TEST_F(Lifecycle, OnDisableSeesTheObjectInactive) {
  struct Watcher : Behaviour {
    std::string seen;
    // Starts true, so a false afterwards proves that onDisable ran and that the sequence it tried
    // to start was refused.
    bool started = true;
    void onDisable() override {
      seen = std::string(gameObject().activeSelf() ? "self" : "-") + (gameObject().activeInHierarchy() ? "+tree" : "-");
      started = startSequence([]() -> Sequence { co_await nextFrame(); }()).running();
    }
  };
  auto& root = make("root");
  auto& w = *root.addComponent<Watcher>();
  auto& cw = *make("child", {}, &root).addComponent<Watcher>();
  root.setActive(false);
  EXPECT_EQ(w.seen, "--");
  EXPECT_EQ(cw.seen, "self-");
  EXPECT_FALSE(w.started);
  EXPECT_FALSE(cw.started);
  EXPECT_EQ(world.runningSequenceCount(), 0u);
}

// A move fires callbacks only when it changes activeInHierarchy, and then for the whole branch,
// parent before child. The moved objects woke earlier, so returning under an active parent gives
// enable without a second awake.
TEST_F(Lifecycle, ReparentingSwitchesTheBranch) {
  auto& off = make("off");
  off.setActive(false);
  auto& on = make("on");
  auto& g = make("g");
  auto& leaf = make("leaf", {}, &g);
  rec(g, "g");
  rec(leaf, "leaf");
  take();
  g.transform().setParent(&off.transform());
  EXPECT_EQ(take(), (Strings{"g:disable", "leaf:disable"}));
  EXPECT_FALSE(leaf.activeInHierarchy());
  g.transform().setParent(&on.transform());
  EXPECT_EQ(take(), (Strings{"g:enable", "leaf:enable"}));
  g.transform().setParent(nullptr);  // active to active: nothing runs
  EXPECT_TRUE(take().empty());
  // A child made under an inactive parent waits for it.
  auto& late = make("late", {}, &off);
  rec(late, "late");
  EXPECT_TRUE(take().empty());
  off.setActive(true);
  EXPECT_EQ(take(), (Strings{"late:awake", "late:enable"}));
}

// The component is already awake when the batch opens. Disabling it inside must still give one
// disable entry by the time the batch has closed, and enabling it later does not wake it again.
TEST_F(Lifecycle, DisablingDuringALoadBatchStillRunsOnDisable) {
  auto& g = make("g");
  Rec& r = rec(g, "r");
  take();
  {
    eng::World::AwakeBatch b(world);
    r.setEnabled(false);
  }
  EXPECT_EQ(take(), (Strings{"r:disable"}));
  r.setEnabled(true);
  EXPECT_EQ(take(), (Strings{"r:enable"}));
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
  auto& root = make("root");
  auto& child = make("child", {}, &root);
  rec(root, "root");
  rec(child, "child");
  Ref<GameObject> rr(&root), rc(&child);
  Ref<Rec> rcomp(child.get<Rec>());
  step();
  take();
  world.destroy(root);
  EXPECT_TRUE(rr);  // still there until the frame ends
  step();
  // The dying branch still gets its whole last frame. Then both objects are disabled before the
  // first onDestroy runs, so root's onDestroy already finds child disabled.
  EXPECT_EQ(take(), (Strings{"root:update", "child:update", "root:late", "child:late", "root:gui", "child:gui",
                             "root:disable", "child:disable", "root:destroy", "child:destroy"}));
  EXPECT_FALSE(rr);
  EXPECT_FALSE(rc);
  EXPECT_FALSE(rcomp);
  EXPECT_EQ(rcomp.get(), nullptr);
  EXPECT_EQ(world.find("child"), nullptr);
  EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(Lifecycle, DelayedDestroyKeepsTheFirstRequest) {
  struct Case {
    float first, second, gone;  // seconds of game time until the object is gone
  } cases[] = {{0.5f, 0.f, 0.5f}, {0.f, 5.f, 0.f}, {0.2f, 1.f, 0.2f}};
  // Each case makes two requests for one object: 0.5 s then 0 must not shorten the wait, and 0
  // then 5 s must not stretch it. The wait loop gives up after 3 s of game time, so a wait wrongly
  // set to 5 s fails.
  for (auto& c : cases) {
    auto& g = make("g");
    Ref<GameObject> r(&g);
    float start = world.time().time;
    world.destroy(g, c.first);
    world.destroy(g, c.second);
    while (r && world.time().time < start + 3) step();
    EXPECT_FALSE(r);
    // Gone at the end of the first frame whose time reached the delay.
    EXPECT_GE(world.time().time - start + 1e-4f, c.gone) << c.first << " then " << c.second;
    // The upper bound leaves one frame of 1/60 s, since the object goes at a frame's end, plus a
    // little for rounding: a delay of 0.2 s must be over before about 0.2168 s.
    EXPECT_LT(world.time().time - start, c.gone + 1.f / 60 + 1e-4f) << c.first << " then " << c.second;
  }
}

TEST_F(Lifecycle, DelayedDestroyWaitsInGameTime) {
  auto& g = make("g");
  Ref<GameObject> r(&g);
  world.destroy(g, 0.1f);
  // With the scale at 0 game time stands still, so thirty frames use up none of the 0.1 s.
  // Afterwards seven frames of 1/60 s make about 0.117 s, enough to pass the delay.
  world.time().timeScale = 0;
  step(30);
  EXPECT_TRUE(r);
  world.time().timeScale = 1;
  step(7);
  EXPECT_FALSE(r);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesTheObject) {
  auto& g = make("g");
  rec(g, "r");
  Ref<Rec> rc(g.get<Rec>());
  step();
  take();
  world.destroy(*g.get<Rec>());
  world.destroy(g.transform());  // refused: every object keeps its Transform
  step();
  EXPECT_EQ(take(), (Strings{"r:update", "r:late", "r:gui", "r:disable", "r:destroy"}));
  EXPECT_FALSE(rc);
  EXPECT_EQ(g.get<Rec>(), nullptr);
  EXPECT_EQ(g.components().size(), 1u);
  step();
  EXPECT_TRUE(take().empty());
}

TEST_F(Lifecycle, DestroyInsideCallbacksIsSafe) {
  auto& a = make("a");
  auto& b = make("b");
  auto& c = make("c");
  rec(a, "a");
  rec(b, "b");
  rec(c, "c");
  step();
  take();
  Ref<GameObject> rb(&b), rc(&c);
  // a removes b at once and c at the end of the frame; b must not run again, c runs this frame.
  bool nullAtOnce = false;
  // destroyImmediate writes b's disable and destroy before a's update returns, hence ahead of
  // c:update, and clears rb at once. The two destroy calls on c must give just one disable and one
  // destroy.
  a.get<Rec>()->onUpdate = [&](Rec&) {
    world.destroyImmediate(b);
    nullAtOnce = !rb && world.find("b") == nullptr;
    world.destroy(c);
    world.destroy(c);
  };
  step();
  EXPECT_EQ(take(), (Strings{"a:update", "b:disable", "b:destroy", "c:update", "a:late", "c:late", "a:gui", "c:gui",
                             "c:disable", "c:destroy"}));
  EXPECT_TRUE(nullAtOnce);
  EXPECT_FALSE(rb);
  EXPECT_FALSE(rc);
  // A component that removes its own object right away.
  a.get<Rec>()->onUpdate = [&](Rec& self) { world.destroyImmediate(self.gameObject()); };
  Ref<GameObject> ra(&a);
  step();
  EXPECT_EQ(take(), (Strings{"a:update", "a:disable", "a:destroy"}));
  EXPECT_FALSE(ra);
  step();
  EXPECT_TRUE(take().empty());
}

TEST_F(Lifecycle, OnDestroyMayChangeTheDyingObject) {
  struct Messy : Behaviour {
    Ref<GameObject>* made = nullptr;
    // Changes the object in three ways while it is being torn down: it removes a sibling
    // component, hangs a new child under the dying Transform and adds a component. The teardown
    // has to pick up the additions too, or the child would outlive its parent.
    void onDestroy() override {
      world().destroyImmediate(*gameObject().get<Quiet>());
      *made = &world().create("late child", &transform());
      gameObject().addComponent<Quiet>();
    }
  };
  auto& g = make("g");
  Ref<GameObject> made;
  auto* m = g.addComponent<Messy>();
  m->made = &made;
  g.addComponent<Quiet>();
  Ref<Messy> rm(m);
  world.destroy(g);
  step();
  EXPECT_FALSE(rm);
  // The id shows that the child really was created; a Ref keeps it after its object is gone, which
  // tells a freed child from one never made.
  ASSERT_NE(made.id(), 0u);
  EXPECT_FALSE(made);  // freed with its parent, not left hanging
  EXPECT_EQ(world.find("late child"), nullptr);
  EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(Lifecycle, DestroyReachesObjectsOfAnotherWorld) {
  eng::World prefabs(1, true);
  auto& tmpl = prefabs.create("Bullet");
  world.destroyImmediate(tmpl);
  EXPECT_EQ(prefabs.objectCount(), 0u);
  EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(Lifecycle, ManyDestroysInOneFrame) {
  std::vector<Ref<Rec>> refs;
  for (int i = 0; i < 200; ++i) refs.push_back(&rec(make("n" + std::to_string(i)), "n"));
  step();
  // The even hundred are marked but live to the end of the frame, so the next step still counts
  // 200 updates and the one after it 100.
  for (int i = 0; i < 200; i += 2) world.destroy(refs[size_t(i)]->gameObject());
  take();
  step();
  int updates = 0;
  for (auto& s : take()) updates += s == "n:update";
  EXPECT_EQ(updates, 200);
  step();
  updates = 0;
  for (auto& s : take()) updates += s == "n:update";
  EXPECT_EQ(updates, 100);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(bool(refs[size_t(i)]), i % 2 == 1);
}

// Freeing a frame's dead objects keeps the others in creation order, whatever order they were
// destroyed in, children (freed with their parents) and objects made later included.
TEST_F(Lifecycle, FreedObjectsLeaveTheRestInCreationOrder) {
  const size_t start = world.objectCount();
  std::vector<GameObject*> all;
  for (int i = 0; i < 60; ++i) {
    all.push_back(&make("n" + std::to_string(i)));
    // Each tenth object, from n0 on, gets a child made right after it, so creation order runs n0,
    // c0, n1 and the list holds 60 + 6 entries.
    if (i % 10 == 0) all.push_back(&make("c" + std::to_string(i), {0, 0, 0}, all.back()));
  }
  step();
  auto names = [&] {
    std::vector<std::string> out;
    for (GameObject* g : world.liveObjects()) out.push_back(g->name);
    return out;
  };
  std::vector<std::string> want = names();
  // Keeps the expected list in step with the world. Names are unique here, so exactly one entry
  // must go; a misspelt name would otherwise leave the list unchanged unnoticed.
  auto drop = [&](const std::string& name) {
    const size_t before = want.size();
    want.erase(std::remove(want.begin(), want.end(), name), want.end());
    ASSERT_EQ(want.size() + 1, before) << name;
  };
  // Out of order, a parent with its child, the first and the last.
  for (int i : {59, 3, 40, 0, 17, 18, 31}) {
    world.destroy(*world.find("n" + std::to_string(i)));
    drop("n" + std::to_string(i));
  }
  drop("c0");
  drop("c40");
  // Made while the seven destroys are still pending, so it must end up last, behind the survivors,
  // once the dead ones are taken out.
  GameObject& late = make("late");
  want.push_back("late");
  step();
  EXPECT_EQ(names(), want);
  EXPECT_EQ(world.objectCount(), start + want.size());
  world.destroy(late);
  world.destroy(*world.find("n1"));
  step();
  want.pop_back();
  want.erase(std::find(want.begin(), want.end(), "n1"));
  EXPECT_EQ(names(), want);
  EXPECT_EQ(world.objectCount(), start + want.size());
}

TEST_F(Lifecycle, ComponentsAddedDuringAWalkJoinAtTheNextWalk) {
  auto& a = make("a");
  rec(a, "a");
  step();
  take();
  a.get<Rec>()->onUpdate = [&](Rec& self) {
    rec(self.gameObject(), "added");
    rec(make("made"), "made");
    self.onUpdate = nullptr;
  };
  step();
  // They wake at once, start before the next walk (late update) and update from the next frame.
  EXPECT_EQ(take(), (Strings{"a:update", "added:awake", "added:enable", "made:awake", "made:enable", "added:start",
                             "made:start", "a:late", "added:late", "made:late", "a:gui", "added:gui", "made:gui"}));
  step();
  EXPECT_EQ(take(), (Strings{"a:update", "added:update", "made:update", "a:late", "added:late", "made:late", "a:gui",
                             "added:gui", "made:gui"}));
}

// Switched-off components leave the walks; switched on again they are walked in their place
// as if they had stayed: behind the one that woke them in the same walk, otherwise from the
// next walk on.
TEST_F(Lifecycle, ComponentsSwitchedBackOnRejoinTheWalkInTheirPlace) {
  auto& early = make("early");
  auto& mid = make("mid");
  auto& late = make("late");
  auto& parent = make("parent");
  auto& child = make("child", {}, &parent);
  rec(early, "early");
  Rec& m = rec(mid, "mid");
  Rec& l = rec(late, "late");
  rec(child, "child");
  step();
  early.setActive(false);
  l.setEnabled(false);
  parent.setActive(false);
  step();  // walked once while off: they leave the lists
  take();
  // The update walk stands at mid when this runs. early's place is already behind it, so early
  // logs no update this frame but does take part in late update; late and child lie ahead and
  // still update.
  m.onUpdate = [&](Rec& self) {
    early.setActive(true);   // before mid: waits for the late walk
    l.setEnabled(true);      // after mid: updates in this walk
    parent.setActive(true);  // child too, through its parent
    self.onUpdate = nullptr;
  };
  step();
  EXPECT_EQ(take(), (Strings{"mid:update", "early:enable", "late:enable", "child:enable", "late:update", "child:update",
                             "early:late", "mid:late", "late:late", "child:late", "early:gui", "mid:gui", "late:gui",
                             "child:gui"}));
  // Off and on again inside one walk: neither lost nor walked twice.
  m.onUpdate = [&](Rec& self) {
    late.setActive(false);
    late.setActive(true);
    self.onUpdate = nullptr;
  };
  step();
  EXPECT_EQ(take(), (Strings{"early:update", "mid:update", "late:disable", "late:enable", "late:update", "child:update",
                             "early:late", "mid:late", "late:late", "child:late", "early:gui", "mid:gui", "late:gui",
                             "child:gui"}));
  // Moved under an inactive parent and back out: the branch follows its new parent.
  parent.setActive(false);
  child.transform().setParent(nullptr);
  EXPECT_TRUE(child.activeInHierarchy());
  child.transform().setParent(&parent.transform());
  EXPECT_FALSE(child.activeInHierarchy());
  parent.setActive(true);
  EXPECT_TRUE(child.activeInHierarchy());
  take();
  step();
  EXPECT_EQ(take(), (Strings{"early:update", "mid:update", "late:update", "child:update", "early:late", "mid:late",
                             "late:late", "child:late", "early:gui", "mid:gui", "late:gui", "child:gui"}));
}

// What a class leaves at its defaults is known when it is made, before any frame, so the
// World never lists it for those; an override anywhere between it and Component counts.
struct LateOnly : Behaviour {
  // An empty body counts as an override, so skips() answers false for it; what matters is that the
  // class declares the callback, not what it does.
  void lateUpdate() override {}
};
struct FromLateOnly : LateOnly {};
TEST_F(Lifecycle, CallbacksAClassDoesNotDeclareAreSkippedFromTheStart) {
  auto& g = make("g");
  const Component* quiet = g.addComponent<Quiet>();
  const Component* late = g.addComponent<FromLateOnly>();
  // this-> is needed: the new local is already in scope here and hides the fixture's rec().
  const Component* rec = &this->rec(g, "r");
  for (Callback cb : {Callback::FixedUpdate, Callback::Update, Callback::LateUpdate, Callback::OnGUI})
    EXPECT_TRUE(quiet->skips(cb));
  EXPECT_TRUE(late->skips(Callback::Update));
  EXPECT_FALSE(late->skips(Callback::LateUpdate));
  EXPECT_FALSE(rec->skips(Callback::Update));
  EXPECT_FALSE(rec->skips(Callback::OnGUI));
}

TEST_F(Lifecycle, FindersSkipInactiveObjectsAndDisabledComponents) {
  auto& a = make("Enemy");
  a.tag = "Enemy";
  auto& b = make("Enemy");
  b.tag = "Enemy";
  auto& c = make("Enemy");
  c.tag = "Enemy";
  Rec& ra = rec(a, "a");
  Rec& rb = rec(b, "b");
  Rec& rc = rec(c, "c");
  a.setActive(false);
  rb.setEnabled(false);
  // Objects are judged by activity alone: b is found by name and tag though its Rec is disabled.
  // The search for a component passes over that Rec too and ends at c.
  EXPECT_EQ(world.find("Enemy"), &b);
  EXPECT_EQ(world.findWithTag("Enemy"), &b);
  EXPECT_EQ(world.findAllWithTag("Enemy"), (std::vector<GameObject*>{&b, &c}));
  EXPECT_EQ(world.findObjectOfType<Rec>(), &rc);
  EXPECT_EQ(world.findObjectsOfType<Rec>(), std::vector<Rec*>{&rc});
  EXPECT_EQ(world.findWithTag("Player"), nullptr);
  a.setActive(true);
  EXPECT_EQ(world.find("Enemy"), &a);
  EXPECT_EQ(world.findObjectOfType<Rec>(), &ra);
  EXPECT_EQ(world.findObjectOfType<Quiet>(), nullptr);
}

TEST_F(Lifecycle, ComponentLookupOnTheHierarchy) {
  auto& root = make("root");
  auto& mid = make("mid", {}, &root);
  auto& leaf = make("leaf", {}, &mid);
  Rec& r = rec(mid, "m");
  Rec& deep = rec(leaf, "l");
  EXPECT_EQ(root.getInChildren<Rec>(), &r);
  EXPECT_EQ(leaf.getInChildren<Rec>(), &deep);  // itself included
  EXPECT_EQ(leaf.getInParent<Rec>(), &deep);
  EXPECT_EQ(root.getInParent<Rec>(), nullptr);
  mid.setActive(false);
  // leaf is still active itself but sits below mid, so neither Rec counts until true asks for
  // inactive objects too.
  EXPECT_EQ(root.getInChildren<Rec>(), nullptr);
  EXPECT_EQ(root.getInChildren<Rec>(true), &r);
  EXPECT_EQ(root.getAllInChildren<Rec>(true), (std::vector<Rec*>{&r, &deep}));
  EXPECT_EQ(mid.getByTypeName("Transform"), &mid.transform());
  EXPECT_EQ(mid.getByTypeName("Nope"), nullptr);
}

// ---- instantiate ----------------------------------------------------------------------------

enum class Mode { Idle, Chase };

// Not a component, so its Ref is reached only through Holder's fields; the copy has to descend
// into it, alone and inside a vector, to redirect target.
struct Inner {
  int a = 0;
  Ref<GameObject> target;
  static void describe(Describe<Inner>& d) { d.field("a", &Inner::a).field("target", &Inner::target); }
};

struct Holder : Behaviour {
  int count = 0;
  float speed = 0;
  std::string label;
  Vec3 offset{0};
  Mode mode = Mode::Idle;
  std::vector<int> list;
  Inner inner;
  std::vector<Inner> inners;
  Ref<GameObject> self;
  Ref<Transform> childT;
  Ref<Holder> peer;
  Ref<GameObject> outside;
  int seenInAwake = -1;
  void awake() override { seenInAwake = count; }
  static void describe(Describe<Holder>& d) {
    d.field("count", &Holder::count)
        .field("speed", &Holder::speed)
        .field("label", &Holder::label)
        .field("offset", &Holder::offset)
        .field("mode", &Holder::mode)
        .field("list", &Holder::list)
        .field("inner", &Holder::inner)
        .field("inners", &Holder::inners)
        .field("self", &Holder::self)
        .field("childT", &Holder::childT)
        .field("peer", &Holder::peer)
        .field("outside", &Holder::outside);
  }
};
ENG_REGISTER(Holder);

TEST_F(Lifecycle, InstantiateCopiesFieldsAndRemapsInnerReferences) {
  auto& outside = make("outside");
  auto& tmpl = make("Tank", {1, 2, 3});
  tmpl.tag = "Enemy";
  tmpl.layer = 9;
  tmpl.transform().setLocalScale({2, 2, 2});
  auto& child = make("Turret", {}, &tmpl);
  child.transform().setLocalPosition({0, 1, 0});
  auto& hidden = make("Hidden", {}, &tmpl);
  hidden.setActive(false);
  Holder* h;
  Holder* hc;
  {
    eng::World::AwakeBatch b(world);
    h = tmpl.addComponent<Holder>();
    hc = child.addComponent<Holder>();
  }
  hc->setEnabled(false);
  // Filled after the template woke with count 0, so a 4 in the copy's seenInAwake can only come
  // from the copy's own awake, run with its fields in place.
  h->count = 4;
  h->speed = 2.5f;
  h->label = "tank";
  h->offset = {1, 0, 0};
  h->mode = Mode::Chase;
  h->list = {1, 2, 3};
  h->inner = {7, &child};
  h->inners = {{1, &tmpl}, {2, &outside}};
  h->self = &tmpl;
  h->childT = &child.transform();
  h->peer = hc;
  h->outside = &outside;
  // h and hc now refer to each other, so whichever is copied first names a component whose copy is
  // not filled yet. Both Refs must still end inside the copy.
  hc->peer = h;

  GameObject* copy = world.instantiate(tmpl, {10, 0, 0}, euler(0, 90, 0));
  ASSERT_TRUE(copy);
  // Only the copy's root gets the suffix; Turret below keeps its name. Position comes from the
  // call, not from the template's (1, 2, 3), while the scale of 2 is kept.
  EXPECT_EQ(copy->name, "Tank(Clone)");
  EXPECT_EQ(copy->tag, "Enemy");
  EXPECT_EQ(copy->layer, 9);
  EXPECT_NEAR(glm::distance(copy->transform().position(), Vec3(10, 0, 0)), 0.f, 1e-5f);
  EXPECT_NEAR(copy->transform().localScale().x, 2.f, 1e-6f);
  ASSERT_EQ(copy->transform().childCount(), 2);
  GameObject& cchild = copy->transform().child(0)->gameObject();
  GameObject& chidden = copy->transform().child(1)->gameObject();
  EXPECT_EQ(cchild.name, "Turret");
  EXPECT_NEAR(cchild.transform().localPosition().y, 1.f, 1e-6f);
  EXPECT_FALSE(chidden.activeSelf());

  Holder* ch = copy->get<Holder>();
  Holder* cc = cchild.get<Holder>();
  ASSERT_TRUE(ch && cc);
  EXPECT_NE(ch, h);
  EXPECT_EQ(ch->count, 4);
  EXPECT_EQ(ch->seenInAwake, 4);  // fields are filled before awake
  EXPECT_EQ(ch->speed, 2.5f);
  EXPECT_EQ(ch->label, "tank");
  EXPECT_EQ(ch->offset, Vec3(1, 0, 0));
  EXPECT_EQ(ch->mode, Mode::Chase);
  EXPECT_EQ(ch->list, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(ch->inner.a, 7);
  // References to objects within the template lead to their copies, also inside structs and
  // vectors; outside is not part of it, so that reference stays as it was.
  EXPECT_EQ(ch->inner.target.get(), &cchild);
  ASSERT_EQ(ch->inners.size(), 2u);
  EXPECT_EQ(ch->inners[0].target.get(), copy);
  EXPECT_EQ(ch->inners[1].target.get(), &outside);
  EXPECT_EQ(ch->self.get(), copy);
  EXPECT_EQ(ch->childT.get(), &cchild.transform());
  EXPECT_EQ(ch->peer.get(), cc);
  EXPECT_EQ(cc->peer.get(), ch);
  EXPECT_EQ(ch->outside.get(), &outside);
  EXPECT_FALSE(cc->enabled());
  // The template is untouched.
  EXPECT_EQ(h->peer.get(), hc);
  EXPECT_EQ(h->self.get(), &tmpl);
}

TEST_F(Lifecycle, InstantiateFromAContainerWorld) {
  eng::World prefabs(1, true);
  auto& tmpl = prefabs.create("Bullet");
  Holder* h = tmpl.addComponent<Holder>();
  h->count = 3;
  h->self = &tmpl;
  EXPECT_EQ(h->seenInAwake, -1);  // containers run no callbacks
  prefabs.step();
  // The copy is made in the world that is asked, not in the template's. There it wakes with count
  // already 3, and self, which led to the template, leads to the copy.
  GameObject* copy = world.instantiate(tmpl);
  ASSERT_TRUE(copy);
  EXPECT_EQ(&copy->world(), &world);
  EXPECT_EQ(copy->get<Holder>()->seenInAwake, 3);
  EXPECT_EQ(copy->get<Holder>()->self.get(), copy);
  EXPECT_EQ(world.find("Bullet(Clone)"), copy);
}

}  // namespace
