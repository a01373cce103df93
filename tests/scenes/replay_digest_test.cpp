// The digest kept beside each winning replay: it must ignore float noise below its precision,
// name the part that changed (trace line, or frame and object path), and read back what it wrote.
#include "tests/scenes/replay_digest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eng::Json;
using eng::test::ReplayDigest;

// A small --inspect dump: two roots named alike, one with a child "Player" at x metres.
Json dumpAt(int frame, double playerX, double enemyHealth = 100) {
  // std::to_string writes six decimals, so an enemyHealth of 100 enters the text as 100.000000 and
  // parses as a float. That matters because rounding to kPrecision applies to floats. The second
  // Enemy stays at 50.0, so the arguments reach only the first one.
  return Json::parse(R"({"frame": )" + std::to_string(frame) + R"(, "objects": [
      {"name": "Rig", "children": [{"name": "Player", "position": [)" +
                     std::to_string(playerX) + R"(, 0.5, 0]}]},
      {"name": "Enemy", "health": )" +
                     std::to_string(enemyHealth) + R"(},
      {"name": "Enemy", "health": 50.0}],
    "process": {"Time": {"time": 16.5}}})");
}

const std::vector<Json> kTrace = {Json::parse(R"({"frame": 1, "type": "level", "result": ""})"),
                                  Json::parse(R"({"frame": 693, "type": "level", "result": "Won"})")};

TEST(ReplayDigestTest, NoiseBelowThePrecisionIsTheSameOutcome) {
  const ReplayDigest a = ReplayDigest::of(kTrace, {dumpAt(1000, 12.25)});
  const ReplayDigest b = ReplayDigest::of(kTrace, {dumpAt(1000, 12.2500001)});
  EXPECT_TRUE(b.differencesFrom(a).empty());
  // A tenth of a step below zero rounds to plain 0, so noise around zero cannot flip a sign in the
  // digest.
  EXPECT_EQ(ReplayDigest::rounded(Json(-0.0001)), Json(0));
  // Rounded values count steps of kPrecision: 2.0 / 0.001 = 2000.
  EXPECT_EQ(ReplayDigest::rounded(Json(2.0)), Json(2000));
}

// Each case changes one thing against the same two-dump digest and lists every expected line. The
// vectors are compared whole, so an extra line, a missing one or another order fails too.
TEST(ReplayDigestTest, NamesThePartsThatChanged) {
  const ReplayDigest want = ReplayDigest::of(kTrace, {dumpAt(1000, 12.25), dumpAt(2000, 12.25)});
  struct Case {
    const char* what;
    std::vector<Json> trace;
    std::vector<Json> dumps;
    std::vector<std::string> differences;
  };
  std::vector<Json> lost = kTrace;
  lost[1]["result"] = "Lost";
  // 12.252 is 12252 steps against 12250, so the move survives rounding. Rig changes along with
  // Rig/Player because a root's hash covers its children. Of two roots named alike the first keeps
  // the plain name and the second gets "#2", so hurting the first reports "Enemy" alone. A missing
  // dump lists each of its parts as gone, the process entry included.
  const Case cases[] = {
      {"the player moved 2 mm at frame 2000",
       kTrace,
       {dumpAt(1000, 12.25), dumpAt(2000, 12.252)},
       {"dump 2000:Rig: changed", "dump 2000:Rig/Player: changed"}},
      {"the first of two alike enemies was hurt",
       kTrace,
       {dumpAt(1000, 12.25, 70), dumpAt(2000, 12.25)},
       {"dump 1000:Enemy: changed"}},
      {"the level was lost",
       lost,
       {dumpAt(1000, 12.25), dumpAt(2000, 12.25)},
       {R"(trace line 2: was {"frame":693,"result":"Won","type":"level"}, now {"frame":693,"result":"Lost","type":"level"})"}},
      {"a dump is missing",
       kTrace,
       {dumpAt(1000, 12.25)},
       {"dump 2000:Rig: gone", "dump 2000:Rig/Player: gone", "dump 2000:Enemy: gone", "dump 2000:Enemy#2: gone",
        "dump 2000:process/Time: gone"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReplayDigest::of(c.trace, c.dumps).differencesFrom(want), c.differences) << c.what;
}

// A scene that gains an object renumbers every id after it; a reference that points elsewhere
// is a real change.
TEST(ReplayDigestTest, IdsDoNotCountButWhatAReferencePointsToDoes) {
  // Ids run on from firstId: Rig, Player, Tank, Walker. With 100 the Tank is #102, with 500 it is
  // #502. The Walker's "myaudio" points at its own AudioSource, so that reference is renumbered
  // too.
  const auto scene = [](int firstId, const char* aimedAt) {
    return Json::parse(R"({"frame": 600, "objects": [
        {"name": "Rig", "id": )" +
                       std::to_string(firstId) + R"(, "children": [
          {"name": "Player", "id": )" +
                       std::to_string(firstId + 1) + R"(},
          {"name": "Tank", "id": )" +
                       std::to_string(firstId + 2) + R"(}]},
        {"name": "Walker", "id": )" +
                       std::to_string(firstId + 3) + R"(, "components": [
          {"type": "EnemyScript", "playermain": ")" +
                       aimedAt + R"(", "myaudio": "#)" + std::to_string(firstId + 3) + R"(/AudioSource"}]}]})");
  };
  const ReplayDigest want = ReplayDigest::of(kTrace, {scene(100, "#102")});
  EXPECT_TRUE(ReplayDigest::of(kTrace, {scene(500, "#502")}).differencesFrom(want).empty()) << "all ids moved by 400";
  // The path now ends in "/Transform", so the Walker's hash differs even though the id still
  // belongs to the Tank.
  EXPECT_EQ(ReplayDigest::of(kTrace, {scene(500, "#502/Transform")}).differencesFrom(want),
            std::vector<std::string>{"dump 600:Walker: changed"})
      << "a component of the excavator is not the excavator";
  // The numbering matches `want` here, but #101 is the Player, so the reference resolves to
  // Rig/Player instead of Rig/Tank.
  EXPECT_EQ(ReplayDigest::of(kTrace, {scene(100, "#101")}).differencesFrom(want),
            std::vector<std::string>{"dump 600:Walker: changed"})
      << "the walker aims at the robot instead of the excavator";
}

TEST(ReplayDigestTest, ReadsBackWhatItWritesAndNamesTheBadLine) {
  const ReplayDigest d = ReplayDigest::of(kTrace, {dumpAt(1000, 12.25)});
  // The header spans two lines on purpose: both must come out as comments that parse() skips.
  auto back = ReplayDigest::parse(d.text("level 9\nby hand"), "x.digest");
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(back->trace, d.trace);
  EXPECT_EQ(back->parts, d.parts);
  EXPECT_TRUE(d.differencesFrom(*back).empty());

  const auto bad = ReplayDigest::parse("# ok\ntrace {}\ndump 1000:Rig 12ab\n", "x.digest");
  ASSERT_FALSE(bad.ok());
  EXPECT_NE(bad.error().find("x.digest:3:"), std::string::npos) << bad.error();
}

}  // namespace
