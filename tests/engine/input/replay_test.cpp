/*
 * Tests input replays stored as one JSON object per line: parsing, error messages, saving and
 * loading, and playback into a world. Parsing turns the text into a list of events, each with its
 * frame. A ReplayPlayer passes input events to an Input and hands others, such as clicks and
 * calls, to a callback; it has to run before the world steps into that frame. A ReplayRecorder
 * goes the other way and collects events from an Input, so the last test can record a session,
 * send it through text and compare both runs.
 */
#include "engine/input/replay.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "tests/support/temp_dir.h"
#include "tests/support/world_fixture.h"

namespace {
using namespace eng;
using Kind = ReplayEvent::Kind;
using T = InputEvent::Type;

TEST(ReplayParse, ReadsEveryKindOfEvent) {
  // Besides the event forms, the text holds a carriage return, a blank line, a free "note" field
  // and a last line with no newline. None of these may cause an error or an extra event: eleven
  // lines give ten events.
  const std::string text =
      "{\"frame\": 1, \"key\": \"Space\", \"down\": true}\r\n"
      "\n"
      "{\"frame\": 1, \"button\": \"Fire\", \"down\": false, \"note\": \"let go\"}\n"
      "{\"frame\": 2, \"axis\": \"Horizontal\", \"value\": -0.5}\n"
      "{\"frame\": 3, \"pointer\": \"move\", \"x\": 10.5, \"y\": 20, \"finger\": 2, \"touch\": true}\n"
      "{\"frame\": 3, \"scroll\": [0, -1]}\n"
      "{\"frame\": 4, \"accel\": [0.1, 0, -1]}\n"
      "{\"frame\": 5, \"click\": \"Canvas/Panel/Button\"}\n"
      "{\"frame\": 90, \"call\": \"LevelManager.OnLevelCheck\"}\n"
      "{\"frame\": 90, \"call\": \"Player/HeroCtrl.Jump\", \"arg\": 2.5}\n"
      "{\"frame\": 91, \"set\": \"LevelManager.Levels.2.Objective\", \"value\": 5}";
  auto r = Replay::parse(text, "level.jsonl");
  ASSERT_TRUE(r.ok()) << r.error();
  const auto& ev = r->events();
  ASSERT_EQ(ev.size(), 10u);
  EXPECT_EQ(ev[0].input.type, T::KeyDown);
  EXPECT_EQ(ev[0].input.key, Key::Space);
  EXPECT_EQ(ev[1].input.type, T::ButtonUp);
  EXPECT_EQ(ev[1].input.name, "Fire");
  EXPECT_EQ(ev[1].line, 3);
  EXPECT_EQ(ev[2].input.type, T::Axis);
  EXPECT_EQ(ev[2].input.value, -0.5f);
  EXPECT_EQ(ev[3].input.type, T::PointerMove);
  EXPECT_EQ(ev[3].input.vec, Vec3(10.5f, 20, 0));
  EXPECT_EQ(ev[3].input.pointer, 2);
  EXPECT_TRUE(ev[3].input.touch);
  EXPECT_FALSE(ev[0].input.touch);
  EXPECT_EQ(ev[4].input.vec, Vec3(0, -1, 0));
  EXPECT_EQ(ev[5].input.vec, Vec3(0.1f, 0, -1));
  EXPECT_EQ(ev[6].kind, Kind::Click);
  EXPECT_EQ(ev[6].target, "Canvas/Panel/Button");
  EXPECT_EQ(ev[7].kind, Kind::Call);
  // A call without "arg" carries a JSON null, which tells it apart from a call with a value, like
  // the 2.5 of the next event.
  EXPECT_TRUE(ev[7].value.is_null());
  EXPECT_EQ(ev[8].value, 2.5);
  EXPECT_EQ(ev[9].kind, Kind::Set);
  EXPECT_EQ(ev[9].target, "LevelManager.Levels.2.Objective");
  EXPECT_EQ(ev[9].value, 5);
  EXPECT_EQ(ev[9].file, "level.jsonl");
  EXPECT_EQ(r->lastFrame(), 91);
}

TEST(ReplayParse, ErrorsNameTheFileTheLineAndTheFault) {
  struct Case {
    const char* line;
    const char* says;
  };
  const Case cases[] = {
      {"{\"frame\": 1, \"key\": \"Space\"", "bad JSON"},
      {"[1, 2]", "expected a JSON object"},
      {"{\"key\": \"Space\", \"down\": true}", "missing \"frame\""},
      {"{\"frame\": 0, \"key\": \"Space\", \"down\": true}", "at least 1"},
      {"{\"frame\": 2.5, \"key\": \"Space\", \"down\": true}", "whole number"},
      {"{\"frame\": 1, \"key\": \"Spacebar\", \"down\": true}", "unknown key name \"Spacebar\""},
      {"{\"frame\": 1, \"key\": \"Space\"}", "\"down\""},
      {"{\"frame\": 1}", "no event"},
      {"{\"frame\": 1, \"tap\": \"x\"}", "no event"},
      {"{\"frame\": 1, \"key\": \"A\", \"down\": true, \"axis\": \"Vertical\"}", "more than one event"},
      {"{\"frame\": 1, \"axis\": \"Vertical\", \"vaule\": 1}", "unexpected field \"vaule\""},
      {"{\"frame\": 1, \"axis\": \"Vertical\", \"value\": \"1\"}", "number \"value\""},
      {"{\"frame\": 1, \"pointer\": \"press\", \"x\": 1, \"y\": 2}", "\"down\", \"move\" or \"up\""},
      {"{\"frame\": 1, \"pointer\": \"down\", \"x\": 1}", "\"x\" and \"y\""},
      {"{\"frame\": 1, \"pointer\": \"down\", \"x\": 1, \"y\": 2, \"touch\": 1}", "\"touch\" must be true or false"},
      {"{\"frame\": 1, \"accel\": [0, 1]}", "[x, y, z]"},
      {"{\"frame\": 1, \"click\": \"\"}", "path of a UI element"},
      {"{\"frame\": 1, \"set\": \"LevelManager.Objectives\"}", "needs a \"value\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto r = Replay::parse(std::string("{\"frame\": 1, \"key\": \"W\", \"down\": true}\n") + c.line, "bad.jsonl");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().rfind("bad.jsonl:2: ", 0), 0u) << r.error();
    EXPECT_NE(r.error().find(c.says), std::string::npos) << r.error();
  }

  // Frames going backwards, and every bad line reported at once.
  auto r = Replay::parse(
      "{\"frame\": 5, \"key\": \"W\", \"down\": true}\n"
      "{\"frame\": 4, \"key\": \"W\", \"down\": false}\n"
      "nonsense\n",
      "order.jsonl");
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().find("order.jsonl:2: frame 4 comes after frame 5"), std::string::npos) << r.error();
  EXPECT_NE(r.error().find("order.jsonl:3: bad JSON"), std::string::npos) << r.error();

  // A file that is no replay at all gets a short message, not one line per line.
  std::string junk;
  for (int i = 0; i < 30; ++i) junk += "junk\n";
  auto j = Replay::parse(junk, "junk.bin");
  ASSERT_FALSE(j.ok());
  // Thirty bad lines give twenty messages and one closing line for the other 30 - 20 = 10. Those
  // 21 lines are parted by 20 newlines, with none at the end.
  EXPECT_EQ(std::count(j.error().begin(), j.error().end(), '\n'), 20);
  EXPECT_NE(j.error().find("junk.bin: 10 more bad lines"), std::string::npos) << j.error();
}

TEST(ReplayFiles, WriteAndLoadRoundTripAndAMissingFileIsNamed) {
  eng::test::TempDir dir("robodig-replay");
  auto r = Replay::parse(
      "{\"frame\": 3, \"axis\": \"Horizontal\", \"value\": 0.1}\n"
      "{\"frame\": 4, \"call\": \"LevelManager.NextLevel\", \"arg\": \"x\"}\n"
      "{\"frame\": 4, \"set\": \"GameManager.CurrentLevel\", \"value\": [1, {\"a\": true}]}\n",
      "in.jsonl");
  ASSERT_TRUE(r.ok()) << r.error();
  // Floats are written as short as they read: 0.1, not 0.10000000149011612.
  EXPECT_EQ(r->toText().substr(0, r->toText().find('\n')), "{\"frame\":3,\"axis\":\"Horizontal\",\"value\":0.1}");
  const std::string path = (dir / "out.jsonl").string();
  ASSERT_TRUE(r->write(path).ok());
  auto back = Replay::load(path);
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(back->toText(), r->toText());
  // The nested list and object must come back as the same JSON value, not as a string or a
  // flattened form.
  EXPECT_EQ(back->events()[2].value, nlohmann::json::parse("[1, {\"a\": true}]"));

  auto missing = Replay::load((dir / "none.jsonl").string());
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("none.jsonl"), std::string::npos);
  // Writing does not create a missing folder; the failure comes back in the result.
  EXPECT_FALSE(r->write((dir / "no-such-folder" / "x.jsonl").string()).ok());
}

using ReplayWorld = eng::test::World;

// Runs `frames` frames of `w`, feeding the player (when given) before each step, and returns
// what the input showed in every frame, one line per frame.
std::string runSession(eng::World& w, int frames, ReplayPlayer* player, const std::function<void(int, Input&)>& live) {
  std::ostringstream seen;
  for (int i = 0; i < frames; ++i) {
    // frameCount still names the frame that has finished, so the events fed now belong to the one
    // after it. In a world that has not stepped yet, the first round feeds frame 1.
    int next = w.time().frameCount + 1;
    if (live) live(next, w.input());
    // No handler is passed, so a replay given to this function should hold input events only; a
    // click or call would have nobody to act on it.
    if (player) player->beforeFrame(next, w.input(), nullptr);
    w.step();
    Input& in = w.input();
    // Read after the step, when the events fed above have been sampled. Sessions are compared as
    // whole strings, so a difference in one printed field of one frame is enough to fail.
    seen << w.time().frameCount << ": h=" << in.getAxis("Horizontal") << " jumpDown=" << in.getButtonDown("Jump")
         << " jump=" << in.getButton("Jump") << " fire=" << in.getButton("Fire") << " mouse=" << in.mousePosition().x
         << "," << in.mousePosition().y << " touches=" << in.touchCount() << " scroll=" << in.mouseScrollDelta().y
         << " accel=" << in.acceleration().x << " wDown=" << in.getKeyDown(Key::W) << "\n";
  }
  return seen.str();
}

TEST_F(ReplayWorld, ThePlayerFeedsEachFrameItsEventsAndHandsOnTheRest) {
  auto r = Replay::parse(
      "{\"frame\": 2, \"key\": \"Space\", \"down\": true}\n"
      "{\"frame\": 3, \"click\": \"Canvas/Play\"}\n"
      "{\"frame\": 3, \"call\": \"LevelManager.OnLevelCheck\"}\n"
      "{\"frame\": 4, \"key\": \"Space\", \"down\": false}\n"
      "{\"frame\": 9, \"key\": \"W\", \"down\": true}\n",
      "play.jsonl");
  ASSERT_TRUE(r.ok()) << r.error();
  ReplayPlayer player(std::move(r.value()));
  std::vector<std::string> handled;
  std::vector<int> jumpDown, jumpHeld;
  // Five steps end at frame 5, which leaves the W press of frame 9 waiting; that is why the player
  // is not finished after the loop.
  for (int i = 0; i < 5; ++i) {
    int next = world.time().frameCount + 1;
    player.beforeFrame(next, world.input(),
                       [&](const ReplayEvent& e) { handled.push_back(std::to_string(next) + " " + e.target); });
    step();
    if (world.input().getButtonDown("Jump")) jumpDown.push_back(world.time().frameCount);
    if (world.input().getButton("Jump")) jumpHeld.push_back(world.time().frameCount);
  }
  EXPECT_EQ(jumpDown, std::vector<int>{2});
  // Space goes down in frame 2 and up in frame 4. The release already counts in frame 4, so the
  // button is held in 2 and 3 only.
  EXPECT_EQ(jumpHeld, (std::vector<int>{2, 3}));
  EXPECT_EQ(handled, (std::vector<std::string>{"3 Canvas/Play", "3 LevelManager.OnLevelCheck"}));
  EXPECT_FALSE(player.finished());
  // A caller that skipped frames still gets the late events, in order.
  player.beforeFrame(20, world.input(), nullptr);
  // The player is finished as soon as it has handed out its last event. The world shows the W
  // press only after the step that follows.
  EXPECT_TRUE(player.finished());
  step();
  EXPECT_TRUE(world.input().getKeyDown(Key::W));
}

TEST_F(ReplayWorld, ARecordedSessionPlaysBackTheSame) {
  // A live session: keys, a touch drag, a virtual button, the wheel, tilt, and two events in
  // one frame.
  auto live = [](int frame, Input& in) {
    if (frame == 2) in.keyDown(Key::D);
    if (frame == 4) in.pointerDown({120.25f, 30}), in.buttonDown("Jump");
    if (frame == 5) in.pointerMove({130, 31.5f}), in.pointerDown({400, 10}, 3, true);
    if (frame == 6) in.pointerUp({130, 31.5f}), in.pointerUp({400, 10}, 3, true), in.buttonUp("Jump");
    if (frame == 7) in.scroll({0, -1}), in.setAcceleration({0.3f, 0.1f, -0.9f});
    // W goes down and up within one frame, so the recording has to keep the order of events inside
    // a frame for the press to show again on playback.
    if (frame == 8) in.keyUp(Key::D), in.keyDown(Key::W), in.keyUp(Key::W);
    if (frame == 9) in.setAxis("Horizontal", -0.7f);
  };
  std::string original;
  Replay recorded;
  {
    // The recorder learns the frame from this callback, which still returns 1 while the events for
    // frame 2 are sent. They must be filed under the coming frame, 1 + 1 = 2, as the check on the
    // first event confirms.
    ReplayRecorder rec(world.input(), [this] { return world.time().frameCount; });
    original = runSession(world, 12, nullptr, live);
    recorded = rec.replay();
  }
  // One event in frame 2, two in 4, two in 5, three in 6, two in 7, three in 8 and one in 9 make
  // 14.
  ASSERT_EQ(recorded.events().size(), 14u);
  EXPECT_EQ(recorded.events().front().frame, 2);

  auto parsed = Replay::parse(recorded.toText(), "recorded.jsonl");
  ASSERT_TRUE(parsed.ok()) << parsed.error() << "\n" << recorded.toText();
  EXPECT_EQ(parsed->toText(), recorded.toText());

  eng::World fresh(12345);
  // The frame time matters because a key-driven axis moves towards its target by an amount that
  // depends on it, and the compared text prints Horizontal in each frame.
  fresh.setFrameTime(1.f / 60.f);
  ReplayPlayer player(std::move(parsed.value()));
  // Only the player feeds this world, with no live input. Twelve frames run past the last event,
  // in frame 9, so the comparison also covers how the input settles afterwards.
  EXPECT_EQ(runSession(fresh, 12, &player, nullptr), original);

  // Once the recorder is gone, Input no longer calls into it.
  world.input().keyDown(Key::A);
  step();
}

}  // namespace
