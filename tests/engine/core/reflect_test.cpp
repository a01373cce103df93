/*
 * Checks reflection from end to end: types describe their fields and methods, JSON is read into
 * live components and written back, and methods are called by name, on one component or on a whole
 * object. Later tests cover the round-trip check, the process-wide objects with their reset and
 * dump, and log listeners. Unit, Vehicle and Level serve as the described types for most of the
 * tests. Process objects and the log outlive a single test, so those tests clear or set what they
 * compare first.
 */
#include "engine/core/reflect.h"

#include <gtest/gtest.h>

#include "engine/core/process.h"
#include "engine/core/reflection_path.h"
#include "engine/core/round_trip.h"
#include "tests/support/world_fixture.h"

namespace {
using namespace eng;
using Reflection = eng::test::World;

// The gap in the values matters: Big is 5 but second in the list, so reading it by number cannot
// be confused with reading it by position.
enum class Size { Small, Big = 5 };
// The comma expression runs describeEnum during static initialisation, before a test reads or
// writes a Size; the bool exists only to carry that call.
const bool kSizeNames = (describeEnum<Size>({{Size::Small, "Small"}, {Size::Big, "Big"}}), true);

// A plain record rather than a component: it is reached through recordType and as the element of
// Vehicle's list.
struct Level {
  int Objective = 0;
  std::string Name;
  Size size = Size::Small;
  static void describe(Describe<Level>& d) {
    d.field("Objective", &Level::Objective).field("Name", &Level::Name).field("size", &Level::size);
  }
};

// Only hp is described as a field. The tests read hits and lastText directly, and naming them in
// JSON would be an unknown field.
struct Unit : Behaviour {
  int hp = 100;
  int hits = 0;
  std::string lastText;
  void ApplyDamage(int d) {
    hp -= d;
    ++hits;
  }
  void Say(std::string s) { lastText = std::move(s); }
  static void describe(Describe<Unit>& d) {
    d.field("hp", &Unit::hp).method("ApplyDamage", &Unit::ApplyDamage).method("Say", &Unit::Say);
  }
};
ENG_REGISTER(Unit);

// Has fields of many kinds, so one JSON object can exercise their readers together. hp,
// ApplyDamage and Say come in through base<Unit>(), while resets stays undescribed and just counts
// calls.
struct Vehicle : Unit {
  float speed = 1;
  bool armed = false;
  Vec2 v2{0};
  Vec3 v3{0};
  Vec4 v4{0};
  Quat turn = identity();
  Color tint;
  Rect area;
  Size size = Size::Small;
  std::vector<Level> Levels;
  std::vector<bool> flags;
  std::vector<std::string> names;
  Ref<GameObject> target;
  Ref<Transform> mount;
  Ref<Unit> buddy;
  Asset<int> sound;
  int resets = 0;
  void SetSpeed(float s) { speed = s; }
  void Reset() { ++resets; }
  static void describe(Describe<Vehicle>& d) {
    d.base<Unit>()
        .field("speed", &Vehicle::speed)
        .field("armed", &Vehicle::armed)
        .field("v2", &Vehicle::v2)
        .field("v3", &Vehicle::v3)
        .field("v4", &Vehicle::v4)
        .field("turn", &Vehicle::turn)
        .field("tint", &Vehicle::tint)
        .field("area", &Vehicle::area)
        .field("size", &Vehicle::size)
        .field("Levels", &Vehicle::Levels)
        .field("flags", &Vehicle::flags)
        .field("names", &Vehicle::names)
        .field("target", &Vehicle::target)
        .field("mount", &Vehicle::mount)
        .field("buddy", &Vehicle::buddy)
        .field("sound", &Vehicle::sound)
        .method("SetSpeed", &Vehicle::SetSpeed)
        .method("Reset", &Vehicle::Reset);
  }
};
ENG_REGISTER(Vehicle);

// Looks up the type from the component itself, so a Vehicle passed as Component is read with
// Vehicle's fields. fromComponent turns the base pointer into the pointer the field accessors
// expect. The fixed "/components/0" prefix is what the expected error texts start with.
Status readInto(Component& c, const Json& j, ReadContext& ctx) {
  const TypeInfo* t = Registry::of(c);
  return readFields(*t, t->fromComponent(&c), j, ctx, "/components/0");
}

TEST_F(Reflection, DescribeListsFieldsMethodsAndBases) {
  const TypeInfo* t = Registry::find("Vehicle");
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->isComponent);
  EXPECT_EQ(Registry::find(std::type_index(typeid(Vehicle))), t);
  ASSERT_TRUE(t->field("hp"));  // inherited
  EXPECT_EQ(t->field("hp")->kind, "int");
  EXPECT_EQ(t->field("turn")->kind, "rotation");
  EXPECT_EQ(t->field("Levels")->kind, "list");
  EXPECT_EQ(t->field("target")->kind, "ref");
  // An unknown field name gives null rather than a failure, so callers have to check.
  EXPECT_EQ(t->field("nope"), nullptr);
  ASSERT_TRUE(t->method("ApplyDamage"));
  EXPECT_EQ(t->method("ApplyDamage")->argKind, "int");
  EXPECT_EQ(t->method("Reset")->argKind, "");
  EXPECT_EQ(t->bases, std::vector<std::string>{"Unit"});
  const TypeInfo& level = recordType<Level>();
  EXPECT_EQ(level.fields.size(), 3u);

  auto& g = make("v");
  auto* v = g.addComponent<Vehicle>();
  EXPECT_EQ(g.getByTypeName("Unit"), v);  // a Vehicle is a Unit
  EXPECT_EQ(g.getByTypeName("Vehicle"), v);
  EXPECT_EQ(Registry::of(*v), t);
  // Every object keeps exactly one Transform.
  EXPECT_EQ(g.addComponent(*Registry::find("Transform")), &g.transform());
  // The two are the Transform and the Vehicle; the request for another Transform above added
  // nothing.
  EXPECT_EQ(g.components().size(), 2u);
  const TypeInfo* created = Registry::find("Unit");
  std::unique_ptr<Component> fresh = created->create();
  EXPECT_TRUE(dynamic_cast<Unit*>(fresh.get()));
}

TEST_F(Reflection, ReadsEveryKind) {
  auto& other = make("other");
  auto* buddy = other.addComponent<Unit>();
  auto& g = make("v");
  auto* v = g.addComponent<Vehicle>();
  LiveReadContext ctx(world);
  // Mixes the accepted spellings on purpose: an object by name or by "#id", a component by
  // "#id/Type", an enum by name or by number. The second Level leaves out Name and the first
  // leaves out size, and neither omission is an error.
  Json j = {{"hp", 40},
            {"speed", 3},  // a whole number fills a float
            {"armed", true},
            {"v2", {1, 2}},
            {"v3", {1, 2, 3}},
            {"v4", {1, 2, 3, 4}},
            {"turn", {0, 90, 0}},
            {"tint", "#ff000080"},
            {"area", {1, 2, 3, 4}},
            {"size", "Big"},
            {"Levels", {{{"Objective", 3}, {"Name", "one"}}, {{"Objective", 5}, {"size", 5}}}},
            {"flags", {true, false}},
            {"names", {"a", "b"}},
            {"target", "other"},
            {"mount", "#" + std::to_string(other.id())},
            {"buddy", "#" + std::to_string(other.id()) + "/Unit"},
            {"sound", nullptr}};
  Status s = readInto(*v, j, ctx);
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(v->hp, 40);
  EXPECT_EQ(v->speed, 3.f);
  EXPECT_TRUE(v->armed);
  EXPECT_EQ(v->v4, Vec4(1, 2, 3, 4));
  // A yaw of 90 degrees turns forward into right, which checks the rotation without comparing
  // quaternion signs.
  EXPECT_NEAR(glm::length(v->turn * vforward() - vright()), 0.f, 1e-5f);
  EXPECT_NEAR(v->tint.r, 1.f, 1e-6f);
  // The last two hex digits, 80, are 128 of 255, about 0.502.
  EXPECT_NEAR(v->tint.a, 128 / 255.f, 1e-6f);
  EXPECT_EQ(v->area, (Rect{1, 2, 3, 4}));
  EXPECT_EQ(v->size, Size::Big);
  ASSERT_EQ(v->Levels.size(), 2u);
  EXPECT_EQ(v->Levels[1].Objective, 5);
  EXPECT_EQ(v->Levels[1].size, Size::Big);  // by number
  EXPECT_EQ(v->flags, (std::vector<bool>{true, false}));
  EXPECT_EQ(v->target.get(), &other);
  EXPECT_EQ(v->mount.get(), &other.transform());
  EXPECT_EQ(v->buddy.get(), buddy);

  // Writing uses one form whichever was read: the size given as 5 comes out as "Big", the hex tint
  // as four numbers, and the target given by name as "#" and its id.
  WriteContext wc;
  Json out = writeFields(*Registry::of(*v), v, wc);
  EXPECT_EQ(out["size"], "Big");  // enums are written by name
  EXPECT_EQ(out["Levels"][1]["size"], "Big");
  EXPECT_EQ(out["tint"], Json::array({1, 0, 0, double(128 / 255.f)}));
  EXPECT_EQ(out["turn"], Json::array({0, 90, 0}));
  EXPECT_EQ(out["target"], "#" + std::to_string(other.id()));
}

TEST_F(Reflection, ReadErrorsNameThePointerAndTheExpectation) {
  auto& g = make("v");
  auto* v = g.addComponent<Vehicle>();
  // A value that is not the default, so the check after the loop can tell an untouched field from
  // one that was reset.
  v->hp = 7;
  // An object that exists but has no Unit, so the buddy case fails on the component type and not
  // on the name lookup.
  make("rock");
  LiveReadContext ctx(world);
  struct Case {
    Json json;
    std::string error;
  } cases[] = {
      {{{"hp", "lots"}}, "/components/0/hp: expected a whole number, got a string"},
      {{{"hp", 2.5}}, "/components/0/hp: expected a whole number, got a number"},
      {{{"hp", 3000000000}},
       "/components/0/hp: expected a whole number from -2147483648 to 2147483647, got 3000000000"},
      {{{"hp", -1e12}}, "/components/0/hp: expected a whole number from -2147483648 to 2147483647"},
      {{{"tint", "#-1ffff"}}, "/components/0/tint: expected a colour"},
      {{{"speed", true}}, "/components/0/speed: expected a number, got a boolean"},
      {{{"v3", {1, 2}}}, "/components/0/v3: expected vec3 (a list of 3 numbers), got a list"},
      {{{"tint", "red"}}, "/components/0/tint: expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"red\""},
      {{{"size", "Huge"}}, "/components/0/size: unknown value \"Huge\" (expected one of Small, Big)"},
      {{{"Levels", {{{"Objective", 1}}, {{"Objective", "x"}}}}},
       "/components/0/Levels/1/Objective: expected a whole number, got a string"},
      {{{"Levels", {{{"Goal", 1}}}}}, "/components/0/Levels/0/Goal: unknown field \"Goal\""},
      {{{"Levels", 3}}, "/components/0/Levels: expected a list, got a whole number"},
      {{{"flags", {1}}}, "/components/0/flags/0: expected true or false, got a whole number"},
      {{{"target", "nobody"}}, "/components/0/target: no active object 'nobody'"},
      {{{"buddy", "rock"}},
       "/components/0/buddy: the reference \"rock\" does not name a component of the expected type"},
      {{{"sound", "clips/boom.wav"}}, "/components/0/sound: no loader for the asset 'clips/boom.wav'"},
      {{{"colour", 1}}, "/components/0/colour: unknown field \"colour\" of Vehicle"},
      // A number that does not fit its field is refused, never wrapped or made infinite.
      {{{"speed", 1e308}}, "/components/0/speed: the number 1e+308 does not fit a float"},
      {{{"speed", -3.5e38}}, "/components/0/speed: the number -3.5e+38 does not fit a float"},
      {{{"v3", {0, 1e39, 0}}}, "/components/0/v3/1: the number 1e+39 does not fit a float"},
      {{{"turn", {0, 0, 1e308}}}, "/components/0/turn/2: the number 1e+308 does not fit a float"},
      {{{"tint", {1, 1, 1e300}}}, "/components/0/tint/2: the number 1e+300 does not fit a float"},
      {{{"area", {0, 0, 1e100, 1}}}, "/components/0/area/2: the number 1e+100 does not fit a float"},
      {{{"size", 2147483648}}, "/components/0/size: expected a whole number from -2147483648 to 2147483647"},
      {{{"size", -2147483649}}, "/components/0/size: expected a whole number from -2147483648 to 2147483647"},
  };
  for (auto& c : cases) {
    Status s = readInto(*v, c.json, ctx);
    ASSERT_FALSE(s) << c.json.dump();
    // Compares only as much of the message as the case spells out, so a case may stop early, as
    // "expected a colour" does.
    EXPECT_EQ(s.error().substr(0, c.error.size()), c.error) << s.error();
  }
  EXPECT_EQ(v->hp, 7);  // a failed field leaves its value
  // 4.0 is accepted for an int because it has no fraction, unlike 2.5 above. Six hex digits leave
  // alpha at 1, and the digits may be upper case.
  ASSERT_TRUE(readInto(*v, {{"hp", 4.0}, {"tint", "#00FF00"}}, ctx));
  EXPECT_EQ(v->hp, 4);
  EXPECT_EQ(v->tint, (Color{0, 1, 0, 1}));
  // A failing list element leaves the whole list unchanged.
  v->Levels = {{1, "a", Size::Small}};
  // The first element is valid and the second is not. Reading straight into the list would leave
  // Objective at 2 before the failure; the checks below want the old single element with 1.
  EXPECT_FALSE(readInto(*v, {{"Levels", {{{"Objective", 2}}, {{"Objective", "x"}}}}}, ctx));
  ASSERT_EQ(v->Levels.size(), 1u);
  EXPECT_EQ(v->Levels[0].Objective, 1);
}

TEST_F(Reflection, MethodsByNameWithConversions) {
  auto& g = make("v");
  auto* v = g.addComponent<Vehicle>();
  EXPECT_TRUE(callMethod(*v, "SetSpeed", 4));  // int into float
  EXPECT_EQ(v->speed, 4.f);
  // A float argument is converted for an int parameter: 100 - 2 leaves 98.
  EXPECT_TRUE(callMethod(*v, "ApplyDamage", 2.0f));
  EXPECT_EQ(v->hp, 98);
  EXPECT_TRUE(callMethod(*v, "Reset", 9));  // an unused argument is dropped
  EXPECT_TRUE(callMethod(*v, "Reset"));
  EXPECT_EQ(v->resets, 2);
  EXPECT_TRUE(callMethod(*v, "Say", std::string("hi")));
  EXPECT_EQ(v->lastText, "hi");
  // Text is not converted to a number, nor a number to text. The hp of 98 checked below shows that
  // the refused call never reached the method.
  EXPECT_FALSE(callMethod(*v, "ApplyDamage", std::string("ten")));
  EXPECT_FALSE(callMethod(*v, "Say", 3));
  EXPECT_FALSE(callMethod(*v, "Explode"));
  EXPECT_EQ(v->hp, 98);
  // The JSON number decides the argument's type: 2 becomes an int, 2.5 a float, and null an empty
  // argument.
  EXPECT_EQ(argFromJson(Json(2)), Arg(2));
  EXPECT_EQ(argFromJson(Json(2.5)), Arg(2.5f));
  EXPECT_EQ(argFromJson(Json("s")), Arg(std::string("s")));
  EXPECT_EQ(argFromJson(Json(nullptr)), Arg());
}

TEST_F(Reflection, SendMessageReachesEveryReceiver) {
  auto& g = make("target");
  auto* a = g.addComponent<Unit>();
  auto* b = g.addComponent<Vehicle>();
  // Has no describe and is not registered, so the message has to pass over it without failing or
  // counting it.
  struct NotDescribed : Behaviour {};
  g.addComponent<NotDescribed>();
  // The result is the number of receivers called. The Vehicle answers through the method inherited
  // from Unit, so both go from 100 to 75.
  EXPECT_EQ(sendMessage(g, "ApplyDamage", 25), 2);
  EXPECT_EQ(a->hp, 75);
  EXPECT_EQ(b->hp, 75);
  EXPECT_EQ(sendMessage(g, "SetSpeed", 2), 1);
  auto& plain = make("rock");
  EXPECT_EQ(sendMessage(plain, "ApplyDamage", 25), 0);  // no receiver: ignored
  // A receiver that removes another receiver on the way.
  struct Remover : Behaviour {
    // Destroys the sibling Unit while sendMessage is still working through the object's
    // components.
    void ApplyDamage(int) { world().destroyImmediate(*gameObject().get<Unit>()); }
    static void describe(Describe<Remover>& d) { d.method("ApplyDamage", &Remover::ApplyDamage); }
  };
  auto& h = make("h");
  h.addComponent<Remover>();
  registerType<Remover>("ReflectTestRemover");
  // Added after the Remover, so its turn would come next. The count of 1 shows it was skipped once
  // destroyed, and the Ref then reads as empty.
  auto* u = h.addComponent<Unit>();
  Ref<Unit> ru(u);
  EXPECT_EQ(sendMessage(h, "ApplyDamage", 1), 1);
  EXPECT_FALSE(ru);
}

// A property that loses part of its value on the way in.
struct Lossy : Behaviour {
  int stored = 0;
  static void describe(Describe<Lossy>& d) {
    d.property<int>(
        "half", [](const Lossy& l) { return l.stored; }, [](Lossy& l, const int& v) { l.stored = v / 2; });
  }
};

TEST_F(Reflection, RoundTripCheckNamesTheFieldThatChanged) {
  // Described but kept out of the registry, so the check of all registered types stays clean.
  TypeInfo lossy;
  // Fills in by hand what the check needs: a way to create the component, a cast to the concrete
  // type, and the property list, which Describe writes into this TypeInfo.
  lossy.name = "ReflectTestLossy";
  lossy.type = typeid(Lossy);
  lossy.isComponent = true;
  lossy.create = [] { return std::unique_ptr<Component>(new Lossy()); };
  lossy.fromComponent = [](Component* c) -> void* { return static_cast<Lossy*>(c); };
  Describe<Lossy> d(lossy);
  Lossy::describe(d);
  Status s = checkRoundTrip(lossy);
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error(), "ReflectTestLossy: /half was written as 1 and came back as 0");
  std::string where;
  // Numbers match within a small tolerance, and 359.9999 matches 0 as the same angle. A real
  // difference puts the pointer of the first mismatch into where.
  EXPECT_TRUE(sameJson(Json{{"a", {1, 359.9999}}}, Json{{"a", {1.0000001, 0}}}, where));
  EXPECT_FALSE(sameJson(Json{{"a", {1, 2}}}, Json{{"a", {1, 3}}}, where));
  EXPECT_EQ(where, "/a/1");
  EXPECT_FALSE(sameJson(Json{{"a", 1}}, Json{{"b", 1}}, where));
  EXPECT_EQ(where, "/a");
}

// ---- process-wide state ----------------------------------------------------------------------

// Process objects of this test: each reset writes its number, the second one makes a third
// process object during its reset, which joins from the next reset on.
std::vector<int>& resetOrder() {
  // Shared by the three reset functions and never cleared by them, so a test must empty it before
  // the reset it wants to observe.
  static std::vector<int> order;
  return order;
}
struct First {
  int counter = 5;
  void processReset() {
    resetOrder().push_back(1);
    // Sets 0 and not the initial 5, so the test can tell that processReset ran instead of the
    // object being replaced by a fresh one.
    counter = 0;
  }
};
struct Third {
  void processReset() { resetOrder().push_back(3); }
};
// Creates Third from inside its own reset, so the set of process objects grows while resetProcess
// is going through it.
struct Second {
  void processReset() {
    resetOrder().push_back(2);
    (void)processObject<Third>();
  }
};
// kProcessName puts the object in the dump under that name, and describe supplies the fields shown
// there.
struct Named {
  int value = 7;
  static constexpr const char* kProcessName = "ReflectTestNamed";
  static void describe(Describe<Named>& d) { d.field("value", &Named::value); }
};
// Has neither processReset nor a name: a reset gives it a fresh value, and the dump leaves it out.
struct Plain {
  std::vector<int> items;
};

TEST(ProcessObjects, ResetInCreationOrderInPlaceAndListedByName) {
  // First is made before Second, and that order is what the reset order below checks.
  First& first = processObject<First>();
  (void)processObject<Second>();
  // Process objects last as long as the process, so when the test is repeated Third already
  // exists. The count picks the expectation: {1, 2} when runs becomes 1, {1, 2, 3} after that.
  static int runs = 0;
  resetOrder().clear();
  // An earlier reset leaves the counter at 0, so it is set again; otherwise the check after
  // resetProcess could pass without a reset.
  first.counter = 5;
  resetProcess();
  EXPECT_EQ(first.counter, 0);
  EXPECT_EQ(&first, &processObject<First>()) << "a reset keeps the object";
  // The first time, the object made on the way has not been reset yet (later repeats see it).
  EXPECT_EQ(resetOrder(), ++runs == 1 ? (std::vector<int>{1, 2}) : (std::vector<int>{1, 2, 3}));
  resetOrder().clear();
  resetProcess();
  EXPECT_EQ(resetOrder(), (std::vector<int>{1, 2, 3}));

  // Without processReset the object gets a fresh value.
  processObject<Plain>().items = {1, 2};
  resetProcess();
  EXPECT_TRUE(processObject<Plain>().items.empty());

  // A named object is in the dump before anything used it (it is made for the dump).
  Json dump = processObjectsJson();
  ASSERT_TRUE(dump.contains("ReflectTestNamed")) << dump.dump();
  EXPECT_EQ(dump["ReflectTestNamed"]["value"], 7);
  // Changing the live object and dumping again shows that the dump reads the current value, not a
  // default.
  processObject<Named>().value = 9;
  EXPECT_EQ(processObjectsJson()["ReflectTestNamed"]["value"], 9);
  EXPECT_FALSE(processObjectsJson().contains("Plain"));
}

TEST(LogLines, ListenersMayLogAndUnsubscribe) {
  Log::setEcho(false);
  Log::clear();
  std::vector<std::string> seen;
  int id = 0;
  // The listener captures id by reference because its value is known only once addListener
  // returns, which is before the first line is logged.
  id = Log::addListener([&](const LogLine& l) {
    seen.push_back(l.text);
    if (l.text == "first") {
      // Removes itself while being called, then logs from inside the callback. Since it is already
      // gone, "second" does not call it again.
      Log::removeListener(id);
      logError("second");
    }
  });
  log("first");
  log("third");
  EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
  // The log keeps all three lines though the listener saw one. "first" is stored before its
  // listener runs, so the nested error lands at index 1, ahead of "third".
  ASSERT_EQ(Log::lines().size(), 3u);
  EXPECT_TRUE(Log::lines()[1].error);
  EXPECT_EQ(Log::count("second"), 1);
  Log::setEcho(true);
}

}  // namespace
