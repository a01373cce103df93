/*
 * Addresses live components by text and checks what setByPath, getByPath and callByPath do with
 * it. A path starts either with a component type, as in "Director.checks", or with an object path
 * and a colon, as in "Player/Arm:Arm.speed", and then walks through fields and list indexes.
 * PathTest builds the scene before each test, including an inactive Director and a second root
 * named Arm that lookups must not confuse with the wanted ones. Failures are compared as complete
 * messages, so their wording and the order of listed names are part of the contract.
 */
#include "engine/core/reflection_path.h"

#include <gtest/gtest.h>

#include "tests/support/world_fixture.h"

namespace {
using namespace eng;
using ReflectionPath = eng::test::World;

// The record inside Director::Levels, with a list of its own so that paths can go through two
// levels of indexes.
struct Stage {
  int Objective = 0;
  std::vector<int> waves;
  static void describe(Describe<Stage>& d) { d.field("Objective", &Stage::Objective).field("waves", &Stage::waves); }
};

// The starting Objectives 1, 2 and 3 tell the elements apart, and only the third has waves. given
// is not described, so paths cannot set it and it changes through Give alone.
struct Director : Behaviour {
  std::vector<Stage> Levels{{1, {}}, {2, {}}, {3, {4, 5}}};
  int checks = 0;
  float given = 0;
  Ref<GameObject> focus;
  Asset<int> song;
  void OnLevelCheck() { ++checks; }
  void Give(float f) { given += f; }
  static void describe(Describe<Director>& d) {
    d.field("Levels", &Director::Levels)
        .field("checks", &Director::checks)
        .field("focus", &Director::focus)
        .field("song", &Director::song)
        .method("OnLevelCheck", &Director::OnLevelCheck)
        .method("Give", &Director::Give);
  }
};
ENG_REGISTER(Director);

// Shares its name with the objects that carry it, so "Player/Arm:Arm.speed" has the object before
// the colon and the type after it.
struct Arm : Behaviour {
  float speed = 1;
  int pokes = 0;
  void Poke() { ++pokes; }
  static void describe(Describe<Arm>& d) { d.field("speed", &Arm::speed).method("Poke", &Arm::Poke); }
};
ENG_REGISTER(Arm);

class PathTest : public ReflectionPath {
 protected:
  // The inactive Director is made first, so a lookup that took the first one without checking for
  // activity would pick the wrong component.
  PathTest() {
    auto& off = make("OffDirector");
    offDirector = off.addComponent<Director>();
    off.setActive(false);
    director = make("Director").addComponent<Director>();
    auto& player = make("Player");
    arm = make("Arm", {}, &player).addComponent<Arm>();
    make("Arm").addComponent<Arm>();  // another root of the same name, not under Player
  }
  // Plain pointers to components that live in the world. They dangle once a test destroys the
  // objects.
  Director* offDirector;
  Director* director;
  Arm* arm;
};

TEST_F(PathTest, SetsFieldsByTypeAndByObjectPath) {
  // Resolves in steps: the first active Director, its Levels, the element at index 2 counted from
  // zero, then Objective. The third element goes from 3 to 5.
  ASSERT_TRUE(setByPath(world, "Director.Levels.2.Objective", 5));
  EXPECT_EQ(director->Levels[2].Objective, 5);
  EXPECT_EQ(offDirector->Levels[2].Objective, 3);  // the first active one only
  EXPECT_EQ(director->Levels[1].Objective, 2);     // the rest of the list is kept
  EXPECT_EQ(director->Levels[2].waves, (std::vector<int>{4, 5}));
  ASSERT_TRUE(setByPath(world, "Director.Levels.2.waves.1", 9));
  EXPECT_EQ(director->Levels[2].waves, (std::vector<int>{4, 9}));
  // A path may stop at a list element, and a JSON object then fills that record.
  ASSERT_TRUE(setByPath(world, "Director.Levels.0", Json{{"Objective", 7}, {"waves", {1}}}));
  EXPECT_EQ(director->Levels[0].Objective, 7);
  ASSERT_TRUE(setByPath(world, "Director.checks", 4));
  EXPECT_EQ(director->checks, 4);
  // A reference field takes an object path as its value. "Player/Arm" means the child of Player,
  // not the root called Arm.
  ASSERT_TRUE(setByPath(world, "Director.focus", "Player/Arm"));
  EXPECT_EQ(director->focus.get(), &arm->gameObject());

  ASSERT_TRUE(setByPath(world, "Player/Arm:Arm.speed", 2.5));
  EXPECT_EQ(arm->speed, 2.5f);
  ASSERT_TRUE(setByPath(world, "Player:Transform.localPosition", Json::array({1, 2, 3})));
  EXPECT_EQ(world.find("Player")->transform().position(), Vec3(1, 2, 3));
  // The result holds either the JSON value or an error, so it is checked before value() is used.
  // The 9 written above shows up in it.
  auto got = getByPath(world, "Director.Levels.2.waves");
  ASSERT_TRUE(got) << got.error();
  EXPECT_EQ(got.value(), Json::array({4, 9}));
}

TEST_F(PathTest, SetErrorsNameWhatWasNotFound) {
  // Messages begin with the operation and the whole path. Errors in walking the path use dots
  // (Director.Levels.1), while errors in reading the value use slashes from the component down
  // (/Levels/1/Objective).
  struct Case {
    std::string path;
    Json value;
    std::string error;
  } cases[] = {
      {"", 1, "set : empty path"},
      {"Nobody.x", 1, "set Nobody.x: 'Nobody' is not a registered component type"},
      {"Director", 1, "set Director: 'Director' names no field or method of Director"},
      {"Director.Lives", 1, "set Director.Lives: Director has no field 'Lives' (fields: Levels, checks, focus, song)"},
      {"Director.Levels.7.Objective", 1,
       "set Director.Levels.7.Objective: index 7 is out of range: Director.Levels has 3 elements"},
      {"Director.Levels.two", 1, "set Director.Levels.two: 'two' after Director.Levels: expected a list index"},
      {"Director.Levels.1.Goal", 1,
       "set Director.Levels.1.Goal: no field 'Goal' in Director.Levels.1 (fields: Objective, waves)"},
      {"Director.checks.1", 1, "set Director.checks.1: Director.checks is a whole number and has no '1'"},
      {"Director.Levels.1.Objective", "five",
       "set Director.Levels.1.Objective: /Levels/1/Objective: expected a whole number, got a string"},
      {"Director.focus", "Ghost", "set Director.focus: /focus: no active object 'Ghost'"},
      {"Ghost:Arm.speed", 1, "set Ghost:Arm.speed: no active object 'Ghost'"},
      {"Player:Arm.speed", 1, "set Player:Arm.speed: object 'Player' has no Arm"},
      {"Player/Arm:Poke", 1, "set Player/Arm:Poke: names no component field (expected Object:Type.field)"},
  };
  for (auto& c : cases) {
    Status s = setByPath(world, c.path, c.value);
    ASSERT_FALSE(s) << c.path;
    EXPECT_EQ(s.error(), c.error);
  }
  // The value "five" was aimed at this element, so the 2 shows that a refused value leaves the
  // field alone.
  EXPECT_EQ(director->Levels[1].Objective, 2);  // nothing changed on the way
  // Director stays a registered type after both components are gone, so the message speaks of a
  // missing active Director and not of an unknown type. Both pointers of the fixture are invalid
  // from here on.
  world.destroyImmediate(director->gameObject());
  world.destroyImmediate(offDirector->gameObject());
  EXPECT_EQ(setByPath(world, "Director.checks", 1).error(), "set Director.checks: no active Director in the scene");
}

TEST_F(PathTest, CallsMethodsAndMessages) {
  ASSERT_TRUE(callByPath(world, "Director.OnLevelCheck"));
  EXPECT_EQ(director->checks, 1);
  EXPECT_EQ(offDirector->checks, 0);
  ASSERT_TRUE(callByPath(world, "Director.Give", 2));  // int into float
  // given is now 2 + 0.5 = 2.5, which the check after the failing calls expects to find unchanged.
  ASSERT_TRUE(callByPath(world, "Director.Give", 0.5));
  EXPECT_EQ(director->given, 2.5f);
  // With a type after the colon the method is called on that component. Without one, as below, the
  // name goes to the object as a message. Both reach the same Arm, so pokes is 2.
  ASSERT_TRUE(callByPath(world, "Player/Arm:Arm.Poke"));
  ASSERT_TRUE(callByPath(world, "Player/Arm:Poke"));  // as a message
  EXPECT_EQ(arm->pokes, 2);

  // A null arg stands for a call without an argument. An array is refused before the method's own
  // parameter type matters.
  struct Case {
    std::string path;
    Json arg;
    std::string error;
  } cases[] = {
      {"Director.Explode", nullptr,
       "call Director.Explode: Director has no method 'Explode' (methods: OnLevelCheck, Give)"},
      {"Director.Give", "lots", "call Director.Give: Give takes float, got a string"},
      {"Director.Give", Json::array({1}),
       "call Director.Give: the argument must be a bool, number or string, got a list"},
      {"Director.Levels.Give", nullptr, "call Director.Levels.Give: expected Type.Method"},
      {"Player:Poke", nullptr, "call Player:Poke: no component of 'Player' has a method 'Poke' taking this argument"},
      {"Ghost:Poke", nullptr, "call Ghost:Poke: no active object 'Ghost'"},
  };
  for (auto& c : cases) {
    Status s = callByPath(world, c.path, c.arg);
    ASSERT_FALSE(s) << c.path;
    EXPECT_EQ(s.error(), c.error);
  }
  EXPECT_EQ(director->given, 2.5f);
}

TEST_F(PathTest, ReferencesByIdReadBack) {
  LiveReadContext ctx(world);
  std::string id = "#" + std::to_string(arm->gameObject().id());
  // An id alone gives the object and an id followed by a type name gives that component, so the
  // two results are different addresses.
  auto o = ctx.resolveRef(id);
  ASSERT_TRUE(o);
  EXPECT_EQ(o.value(), &arm->gameObject());
  auto c = ctx.resolveRef(id + "/Arm");
  ASSERT_TRUE(c);
  EXPECT_EQ(c.value(), arm);
  EXPECT_EQ(ctx.resolveRef(id + "/Director").error(), "object " + id + "/Director has no Director");
  // The text after # must be a number up to its end or up to the slash: 12x is refused as
  // malformed, not read as 12.
  EXPECT_EQ(ctx.resolveRef("#12x").error(), "'#12x' is not a reference \"#id\" or \"#id/Type\"");
  Ref<GameObject> gone(&make("gone"));
  // The id is copied out first, because gone no longer refers to an object after the destroy.
  std::string goneId = "#" + std::to_string(gone->id());
  world.destroyImmediate(*gone);
  EXPECT_EQ(ctx.resolveRef(goneId).error(), "no live object " + goneId);
  // A field that holds a reference survives an edit of another part of its component.
  director->focus = &arm->gameObject();
  ASSERT_TRUE(setByPath(world, "Director.focus", id));
  EXPECT_EQ(director->focus.get(), &arm->gameObject());
}

}  // namespace
