/*
 * Starts coroutine sequences and delayed calls on a Runner, steps the world frame by frame and
 * checks in which frame each one resumes. Runner writes entries of the form "name@frame", so the
 * events list shows both order and timing. A sequence runs at once up to its first wait and goes
 * on during later steps. Frames last 1/60 s, so 0.05 s is three frames, and frame numbers
 * accumulate over all steps of a test.
 */
#include <gtest/gtest.h>

#include "tests/support/world_fixture.h"

namespace {
using namespace eng;
using Sequences = eng::test::World;

struct Runner : Behaviour {
  std::vector<std::string> events;
  int frame() const { return world().time().frameCount; }
  void mark(const std::string& what) { events.push_back(what + "@" + std::to_string(frame())); }

  // name is taken by value because it is used after the wait. The coroutine keeps its own copy,
  // while a reference to a temporary would dangle by then.
  Sequence waitFor(double s, std::string name) {
    mark(name + ":begin");
    co_await wait(s);
    mark(name + ":end");
  }
  Sequence waitUnscaledFor(double s) {
    co_await waitUnscaled(s);
    mark("unscaled");
  }
  Sequence frames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await nextFrame();
      mark("frame");
    }
  }
  // The pointer is read again on later frames, so the flag must outlive the sequence.
  Sequence untilFlag(const bool* flag) {
    co_await until([flag] { return *flag; });
    mark("until");
  }
  // Awaits the handle of a second sequence, so the last mark waits for the inner one to end.
  Sequence outer() {
    mark("outer:begin");
    co_await startSequence(waitFor(0.05, "inner"));
    mark("outer:end");
  }
  Sequence finishesAtOnce() {
    mark("quick");
    co_return;
  }
  Sequence awaitsQuick() {
    co_await startSequence(finishesAtOnce());
    mark("after-quick");
  }
  // Stopping takes effect at the next suspension, not in the middle of the body. "stopped" is
  // therefore still recorded, and "never" is not.
  Sequence stopsItself() {
    co_await nextFrame();
    stopAllSequences();
    mark("stopped");
    co_await nextFrame();
    mark("never");
  }
};

// Returns the entries that do not start with prefix, in their order. The prefix leaves out the
// frame number, so "w:begin" drops "w:begin@0".
std::vector<std::string> without(const std::vector<std::string>& v, const std::string& prefix) {
  std::vector<std::string> out;
  for (auto& s : v)
    if (s.rfind(prefix, 0) != 0) out.push_back(s);
  return out;
}

TEST_F(Sequences, WaitResumesInTheFirstFrameAtOrPastItsTime) {
  struct Case {
    double seconds;
    int frame;  // 1/60 s frames; started before frame 1 at time 0
  } cases[] = {{0, 1}, {0.01, 1}, {1.0 / 60, 1}, {0.02, 2}, {0.05, 3}, {0.5, 30}, {1.0, 60}};
  for (auto& c : cases) {
    // A new world for each case puts frame and time back to 0. A wait of 0.02 s is not over at
    // frame 1 (about 0.0167 s) but is at frame 2 (about 0.0333 s).
    eng::World w(1);
    auto& r = *w.create("r").addComponent<Runner>();
    r.startSequence(r.waitFor(c.seconds, "w"));
    EXPECT_EQ(r.events, std::vector<std::string>{"w:begin@0"});  // runs at once up to its first wait
    // Stops at the second event. The cap of 70 lies above the longest case of 60 frames and ends
    // the loop if a wait does not finish.
    for (int i = 0; i < 70 && r.events.size() < 2; ++i) w.step();
    EXPECT_EQ(r.events.back(), "w:end@" + std::to_string(c.frame)) << c.seconds;
  }
}

TEST_F(Sequences, GameTimeWaitsHoldUnderTimeScaleZero) {
  auto& r = makeWith<Runner>();
  r.startSequence(r.waitFor(0.05, "w"));
  r.startSequence(r.waitUnscaledFor(0.05));
  world.time().timeScale = 0;
  // Game time stands still for these ten frames, so only the unscaled wait ends, at frame 3. The
  // other needs its full three frames afterwards: 10 + 3 = 13.
  step(10);
  EXPECT_EQ(without(r.events, "w:begin"), std::vector<std::string>{"unscaled@3"});
  world.time().timeScale = 1;
  step(3);
  EXPECT_EQ(r.events.back(), "w:end@13");
}

TEST_F(Sequences, NextFrameAndUntil) {
  auto& r = makeWith<Runner>();
  bool flag = false;
  r.startSequence(r.frames(3));
  r.startSequence(r.untilFlag(&flag));
  step(2);
  // Set after frame 2, so the condition is first seen true in frame 3. "until" comes after "frame"
  // there because its sequence was started second.
  flag = true;
  step(2);
  EXPECT_EQ(r.events, (std::vector<std::string>{"frame@1", "frame@2", "frame@3", "until@3"}));
  flag = false;
  r.startSequence(r.untilFlag(&flag));
  flag = true;  // checked once per frame, not on the change
  EXPECT_EQ(r.events.size(), 4u);
  step();
  EXPECT_EQ(r.events.back(), "until@5");
}

TEST_F(Sequences, AwaitingANestedSequence) {
  auto& r = makeWith<Runner>();
  // Moves the start to frame 1, so the inner wait of three frames ends at frame 4.
  step();
  SequenceHandle h = r.startSequence(r.outer());
  EXPECT_TRUE(h.running());
  step(3);
  // The outer goes on in the frame the inner ends.
  EXPECT_EQ(r.events, (std::vector<std::string>{"outer:begin@1", "inner:begin@1", "inner:end@4", "outer:end@4"}));
  EXPECT_FALSE(h.running());
  r.startSequence(r.awaitsQuick());
  EXPECT_EQ(r.events.back(), "after-quick@4");  // an already finished sequence does not suspend
}

TEST_F(Sequences, SeveralRunAtOnceAndStopAllEndsThem) {
  auto& r = makeWith<Runner>();
  r.startSequence(r.waitFor(0.05, "a"));
  r.startSequence(r.waitFor(0.05, "b"));
  SequenceHandle c = r.startSequence(r.waitFor(0.05, "c"));
  // c has already recorded its begin and simply does not reach its end. a and b are not affected.
  r.stopSequence(c);
  EXPECT_FALSE(c.running());
  step(3);
  EXPECT_EQ(without(r.events, "a:begin"), (std::vector<std::string>{"b:begin@0", "c:begin@0", "a:end@3", "b:end@3"}));
  r.startSequence(r.waitFor(0.05, "d"));
  r.startSequence(r.frames(5));
  r.stopAllSequences();
  EXPECT_EQ(world.runningSequenceCount(), 0u);
  step(5);
  // frames(5) records nothing before its first frame and was stopped before that, so d:begin is
  // still the last entry at frame 8.
  EXPECT_EQ(r.events.back(), "d:begin@3");
  r.startSequence(r.stopsItself());
  step(3);
  // Started at frame 8, it resumes in frame 9, stops itself and records "stopped" in that same
  // frame.
  EXPECT_EQ(r.events.back(), "stopped@9");
}

TEST_F(Sequences, DeactivationAndDestructionEndThemDisablingDoesNot) {
  auto& a = makeWith<Runner>("a");
  auto& b = makeWith<Runner>("b");
  auto& c = makeWith<Runner>("c");
  a.startSequence(a.frames(10));
  b.startSequence(b.frames(10));
  c.startSequence(c.frames(10));
  step();
  a.gameObject().setActive(false);
  world.destroy(b.gameObject());
  c.setEnabled(false);
  step(3);
  EXPECT_EQ(a.events.size(), 1u);
  // One event from the first step and three from the later ones: disabling did not interrupt c.
  EXPECT_EQ(c.events.size(), 4u);
  a.gameObject().setActive(true);  // stopped sequences stay stopped
  step();
  EXPECT_EQ(a.events.size(), 1u);
  // The one left is c, which has done five of its ten frames.
  EXPECT_EQ(world.runningSequenceCount(), 1u);
  // An inactive object cannot start one.
  a.gameObject().setActive(false);
  EXPECT_FALSE(a.startSequence(a.frames(1)).running());
}

TEST_F(Sequences, DestroyingItsOwnObjectFromInside) {
  struct SelfDestruct : Behaviour {
    bool after = false;
    Sequence run() {
      co_await nextFrame();
      world().destroyImmediate(gameObject());
      after = true;  // the frame still exists until the sequence suspends
      co_await nextFrame();
    }
  };
  auto& s = makeWith<SelfDestruct>();
  // The reference s dangles once the object is destroyed, so the outcome is checked through a Ref.
  Ref<GameObject> r(&s.gameObject());
  s.startSequence(s.run());
  step(3);
  EXPECT_FALSE(r);
  EXPECT_EQ(world.runningSequenceCount(), 0u);
}

// ---- invokes -------------------------------------------------------------------------------

TEST_F(Sequences, InvokeWaitsGameTime) {
  auto& r = makeWith<Runner>();
  r.invoke([&] { r.mark("once"); }, 0.05f);
  // A delay of 0 waits for the next step and does not call at once, hence "now@1". The calls come
  // in order of their due time, not in the order they were set up.
  r.invoke([&] { r.mark("now"); }, 0);
  step(3);
  EXPECT_EQ(r.events, (std::vector<std::string>{"now@1", "once@3"}));
  EXPECT_FALSE(r.isInvoking());
}

struct Hooked : Runner {
  std::function<void(Hooked&)> hook;
  void update() override {
    // exchange empties hook before the call, so it runs in one update and not again in the next.
    if (auto h = std::exchange(hook, nullptr)) h(*this);
  }
};

TEST_F(Sequences, RepeatingFirstCallRunsThisFrameEvenWhenFrozen) {
  auto& r = makeWith<Hooked>();
  step();
  world.time().timeScale = 0;
  r.hook = [](Hooked& self) { self.invokeRepeating([&self] { self.mark("tick"); }, 0, 0.1f, "tick"); };
  step(10);
  EXPECT_EQ(r.events, std::vector<std::string>{"tick@2"});  // set up in frame 2's update, called in frame 2
  world.time().timeScale = 1;
  // 0.1 s is six frames. Game time moves again from frame 12, so the sixth such frame is 17 and
  // the next tick falls on 23.
  step(12);  // 0.2 s
  EXPECT_EQ(r.events, (std::vector<std::string>{"tick@2", "tick@17", "tick@23"}));
  EXPECT_TRUE(r.isInvoking("tick"));
  r.cancelInvoke("tick");
  EXPECT_FALSE(r.isInvoking("tick"));
  step(12);
  EXPECT_EQ(r.events.size(), 3u);
}

TEST_F(Sequences, CancelInvokesAndDeactivation) {
  auto& r = makeWith<Runner>();
  r.invokeRepeating([&] { r.mark("a"); }, 0.05f, 0.05f);
  r.invoke([&] { r.mark("b"); }, 0.05f);
  r.cancelInvokes();
  step(10);
  EXPECT_TRUE(r.events.empty());
  r.invokeRepeating([&] { r.mark("c"); }, 0, 0.05f);
  step();
  // Ends the repeating call after its first run in frame 11. Activating the object again does not
  // bring it back, so the ten steps up to frame 21 add nothing.
  r.gameObject().setActive(false);
  r.gameObject().setActive(true);
  step(10);
  EXPECT_EQ(r.events, std::vector<std::string>{"c@11"});
  // A disabled Behaviour keeps its invokes.
  r.invoke([&] { r.mark("d"); }, 0);
  r.setEnabled(false);
  step();
  EXPECT_EQ(r.events.back(), "d@22");
}

}  // namespace
