/*
 * Loads scenes from JSON text into the fixture's world and checks both outcomes: the objects,
 * links and settings of a good scene, and the message and unchanged world of a broken one.
 * SceneLoader::loadText builds the objects and fills their component fields, while prefabs and
 * other assets come from AssetDatabase, which keeps what it has read until its root is set again.
 * Asset files are therefore written before the load that names them. Probe::events and Tune::loads
 * are static and shared by the components and assets of a test, so they record order and
 * repetition that the loaded objects alone would not show.
 */
#include "engine/scene/scene_loader.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/scene/asset_database.h"
#include "tests/engine/scene/scene_test_types.h"

namespace scenetest {
namespace {
using namespace eng;
using Loader = Assets;

// References run forward and down in this scene: Alpha names "#b", a root two places later, and
// "#c", its own child. Beta and the child carry a Buddy too, with values 11 and 5, so a lookup
// that ignores the id in "#b/Buddy" would land on the wrong component.
const char* kScene = R"({
  "name": "test",
  "settings": {"gravity": [0, -5, 0], "fog": {"enabled": true, "density": 0.2},
               "navigation": {"layers": [0, 9], "agentRadius": 0.4}},
  "objects": [
    {"id": "a", "name": "Alpha", "tag": "Player", "layer": 8,
     "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
     "components": [
       {"type": "Probe", "speed": 7.5, "count": 3, "flag": true, "label": "hi", "offset": [1, 0, 0],
        "turn": [0, 0, 45], "tint": "#ff000080", "mood": "Angry", "stats": {"level": 4},
        "numbers": [1, 2, 3], "target": "#b", "anchor": "#c", "buddy": "#b/Buddy",
        "group": ["#a", "#c", null]}
     ],
     "children": [
       {"id": "c", "name": "Child", "position": [0, 1, 0], "active": false,
        "components": [{"type": "Buddy", "value": 5, "enabled": false}]}
     ]},
    {"id": 7, "name": "Beta", "components": [{"type": "Buddy", "value": 11}]},
    {"id": "b", "name": "Gamma", "components": [{"type": "Buddy", "value": 9}]}
  ]
})";

// The ASSERT lines guard the code after them: value() is read only after a successful load, and
// roots[2] only once the size is known to be 3. The EXPECT lines carry on after a mismatch, so one
// run can report several wrong fields.
TEST_F(Loader, ObjectsComponentsAndFields) {
  auto r = SceneLoader::loadText(world, kScene, "scenes/test.json");
  ASSERT_TRUE(r) << r.error();
  LoadedScene& s = r.value();
  EXPECT_EQ(s.name, "test");
  ASSERT_EQ(s.roots.size(), 3u);
  GameObject& a = *s.roots[0];
  EXPECT_EQ(a.name, "Alpha");
  EXPECT_EQ(a.tag, "Player");
  EXPECT_EQ(a.layer, 8);
  EXPECT_TRUE(approximately(a.transform().position(), Vec3(1, 2, 3)));
  // A turn of 90 about Y takes forward from +Z to +X. This pins down both the unit in the file,
  // degrees, and the direction of the turn.
  EXPECT_TRUE(approximately(a.transform().forward(), Vec3(1, 0, 0)));
  EXPECT_TRUE(approximately(a.transform().localScale(), Vec3(2, 2, 2)));
  ASSERT_EQ(a.transform().childCount(), 1);
  // The child's local (0, 1, 0) becomes (0, 2, 0) under Alpha's scale of 2, and the turn about Y
  // leaves it there. Adding Alpha's (1, 2, 3) gives the (1, 4, 3) expected below.
  GameObject& child = a.transform().child(0)->gameObject();
  EXPECT_FALSE(child.activeSelf());
  // Child position is local: scaled and turned by its parent.
  EXPECT_TRUE(approximately(child.transform().position(), Vec3(1, 4, 3)));
  EXPECT_FALSE(child.get<Buddy>()->enabled());
  // The id 7 is a JSON number in the scene, yet the map is keyed by text, so it is found as "7".
  EXPECT_EQ(s.ids.at("7")->name, "Beta");

  Probe* p = a.get<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_FLOAT_EQ(p->speed, 7.5f);
  EXPECT_EQ(p->count, 3);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->label, "hi");
  // The file's degrees are stored as a rotation and converted back here, so the angle is compared
  // with a tolerance.
  EXPECT_NEAR(eulerAngles(p->turn).z, 45, 1e-3);
  // The last two hex digits of "#ff000080" are the alpha: 0x80 is 128, and 128 / 255 is about
  // 0.502, not exactly one half.
  EXPECT_NEAR(p->tint.a, 128 / 255.f, 1e-4);
  EXPECT_EQ(p->mood, Mood::Angry);
  EXPECT_EQ(p->stats.level, 4);
  EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
  // References, forward ones included.
  EXPECT_EQ(p->target.get(), s.roots[2]);
  // "#c" names an object, but this field holds a Transform, so the loader picks the object's
  // Transform to suit the field. A component of another type is named after a slash, as in
  // "#b/Buddy".
  EXPECT_EQ(p->anchor.get(), &child.transform());
  EXPECT_EQ(p->buddy.get(), s.roots[2]->get<Buddy>());
  ASSERT_EQ(p->group.size(), 3u);
  EXPECT_EQ(p->group[0].get(), &a);
  EXPECT_EQ(p->group[1].get(), &child);
  // A null in a list keeps its place as an empty reference, which is why the size above is 3 and
  // not 2.
  EXPECT_FALSE(p->group[2]);

  EXPECT_FLOAT_EQ(s.settings.gravity.y, -5);
  EXPECT_TRUE(s.settings.fog.enabled);
  EXPECT_EQ(s.settings.navigation.layers, (std::vector<int>{0, 9}));
  EXPECT_FLOAT_EQ(s.settings.navigation.agentRadius, 0.4f);
}

// Probe copies its speed and its buddy's value when it wakes, so the test sees what was set at
// that moment and not just the final state. P's buddy is on Q, later in the file: P can read 12
// only if Q is built, filled in and linked before the first awake runs.
TEST_F(Loader, EveryFieldIsSetBeforeAwakeAndOnEnable) {
  std::vector<std::string> events;
  Probe::events = &events;
  auto r = SceneLoader::loadText(world, R"({"objects": [
      {"id": "p", "name": "P", "components": [{"type": "Probe", "speed": 4, "buddy": "#q/Buddy"}]},
      {"id": "q", "name": "Q", "components": [{"type": "Buddy", "value": 12}, {"type": "Probe"}]},
      {"name": "Off", "active": false, "components": [{"type": "Probe"}]}]})",
                                 "s.json");
  ASSERT_TRUE(r) << r.error();
  Probe* p = r.value().roots[0]->get<Probe>();
  EXPECT_FLOAT_EQ(p->speedAtAwake, 4);
  EXPECT_EQ(p->buddyValueAtAwake, 12);
  // All awakes before any onEnable; the inactive object sleeps.
  EXPECT_EQ(events, (std::vector<std::string>{"awake P", "awake Q", "enable P", "enable Q"}));
}

TEST_F(Loader, PrefabInstancesOverridesAndInnerReferences) {
  write("prefabs/turret.json", R"({"id": "root", "name": "Turret", "tag": "Enemy", "position": [0, 0, 5],
    "components": [{"type": "Probe", "speed": 2, "target": "#gun", "buddy": "#gun/Buddy"}],
    "children": [{"id": "gun", "name": "Gun", "components": [{"type": "Buddy", "value": 1}]}]})");
  // An override key is a component type on the prefab's root, or an object name and a type joined
  // by a slash: "Gun/Buddy" uses the name Gun, not the id gun. A reference inside an override is
  // looked up among the scene's ids, so "#other" works here although the prefab has no such id.
  auto r = SceneLoader::loadText(world, R"({"objects": [
      {"prefab": "prefabs/turret.json", "id": "t1", "position": [10, 0, 0]},
      {"prefab": "prefabs/turret.json", "id": "t2", "name": "Second",
       "overrides": {"Probe": {"speed": 9, "target": "#other", "enabled": false}, "Gun/Buddy": {"value": 3}}},
      {"id": "other", "name": "Other", "components": [{"type": "Probe", "target": "#t2", "group": ["prefabs/turret.json"]}]}]})",
                                 "s.json");
  // Both instances bring the inner ids root and gun, and the load still succeeds. Ids inside a
  // prefab therefore do not count as duplicates across its copies.
  ASSERT_TRUE(r) << r.error();
  GameObject& t1 = *r.value().roots[0];
  GameObject& t2 = *r.value().roots[1];
  EXPECT_EQ(t1.name, "Turret");
  EXPECT_EQ(t1.tag, "Enemy");
  EXPECT_TRUE(approximately(t1.transform().position(), Vec3(10, 0, 0)));
  EXPECT_TRUE(approximately(t2.transform().position(), Vec3(0, 0, 5)));  // the prefab's own
  EXPECT_EQ(t2.name, "Second");
  GameObject& gun1 = t1.transform().child(0)->gameObject();
  GameObject& gun2 = t2.transform().child(0)->gameObject();
  // Each instance's inner references point inside that instance.
  EXPECT_EQ(t1.get<Probe>()->target.get(), &gun1);
  EXPECT_EQ(t1.get<Probe>()->buddy.get(), gun1.get<Buddy>());
  // The override for t2 leaves buddy out, so the prefab's "#gun/Buddy" stays in force and must
  // lead to this copy's gun, even though target beside it was replaced.
  EXPECT_EQ(t2.get<Probe>()->buddy.get(), gun2.get<Buddy>());
  EXPECT_FLOAT_EQ(t1.get<Probe>()->speed, 2);
  EXPECT_FLOAT_EQ(t2.get<Probe>()->speed, 9);
  EXPECT_FALSE(t2.get<Probe>()->enabled());
  EXPECT_EQ(t2.get<Probe>()->target.get(), r.value().roots[2]);
  // The prefab's value is 1 and the override for t2 sets 3. Seeing both shows that an override
  // changes one instance and leaves the other copy as the prefab has it.
  EXPECT_EQ(gun1.get<Buddy>()->value, 1);
  EXPECT_EQ(gun2.get<Buddy>()->value, 3);
  // A path reference names the prefab's root template, loaded once and shared.
  Probe* other = r.value().roots[2]->get<Probe>();
  // The id given where a prefab is placed names the root of that instance, so "#t2" gives the
  // second copy and not the template.
  EXPECT_EQ(other->target.get(), &t2);
  auto tmpl = AssetDatabase::prefab("prefabs/turret.json");
  ASSERT_TRUE(tmpl);
  EXPECT_EQ(other->group[0].get(), tmpl.value());
  // The template lives in a container world, apart from the instances placed in the scene, and
  // prefabPath can trace it back to its file.
  EXPECT_TRUE(tmpl.value()->world().isContainer());
  EXPECT_EQ(AssetDatabase::prefabPath(tmpl.value()), "prefabs/turret.json");
  // Loaded once: later loads do not read the file again.
  remove("prefabs/turret.json");
  EXPECT_TRUE(SceneLoader::loadText(world, R"({"objects": [{"prefab": "prefabs/turret.json"}]})", "s2.json"));
}

// Three Probes set the field and two name the same file, so a single read has to serve both. The
// count below is exact, which means Tune::loads must be 0 when the test starts.
TEST_F(Loader, AssetsLoadOnceAndAreShared) {
  write("audio/hum.txt", "hum");
  auto r = SceneLoader::loadText(world, R"({"objects": [
      {"components": [{"type": "Probe", "tune": "audio/hum.txt"}]},
      {"components": [{"type": "Probe", "tune": "audio/hum.txt"}, {"type": "Probe", "tune": null}]}]})",
                                 "s.json");
  ASSERT_TRUE(r) << r.error();
  Probe* a = r.value().roots[0]->get<Probe>();
  // The second root has two Probes, and the other one's tune is null. The pointer comparison below
  // holds only if get returns the one listed first.
  Probe* b = r.value().roots[1]->get<Probe>();
  ASSERT_TRUE(a->tune);
  EXPECT_EQ(a->tune->text, "hum");
  EXPECT_EQ(a->tune.get(), b->tune.get());
  EXPECT_EQ(a->tune.path, "audio/hum.txt");
  EXPECT_EQ(Tune::loads, 1);
  // A new root forgets the cache.
  AssetDatabase::setRoot(dir.string() + "/.");
  ASSERT_TRUE(AssetDatabase::load<Tune>("audio/hum.txt"));
  EXPECT_EQ(Tune::loads, 2);
}

// One row of the table of broken inputs. A null text stands for input that the loop generates,
// since deep nesting is awkward to write as a literal.
struct BrokenCase {
  const char* what;
  const char* text;
  const char* expected;  // part of the message: the JSON pointer (or line and column) and the reason
};

TEST_F(Loader, BrokenInputsAreErrorsNamingFileAndPlaceAndChangeNothing) {
  write("prefabs/ok.json", R"({"name": "Ok", "components": [{"type": "Buddy"}]})");
  write("prefabs/self.json", R"({"name": "Self", "children": [{"prefab": "prefabs/self.json"}]})");
  // The "./" spells the same file differently. The cycle is recognised only if paths are brought
  // to one form before they are compared.
  write("prefabs/loop.json", R"({"name": "Loop", "children": [{"prefab": "prefabs/./loop.json"}]})");
  write("prefabs/bad.json", R"({"name": "Bad", "components": [{"type": "Buddy", "value": "x"}]})");
  const BrokenCase cases[] = {
      {"unknown type", R"({"objects": [{"components": [{"type": "Nope"}]}]})",
       "/objects/0/components/0/type: unknown component type \"Nope\""},
      {"unknown field", R"({"objects": [{}, {"components": [{"type": "Buddy", "valu": 1}]}]})",
       "/objects/1/components/0/valu: unknown field"},
      {"wrong kind", R"({"objects": [{"components": [{"type": "Probe", "speed": "fast"}]}]})",
       "/objects/0/components/0/speed: expected a number"},
      {"wrong kind in a list", R"({"objects": [{"components": [{"type": "Probe", "numbers": [1, true]}]}]})",
       "/objects/0/components/0/numbers/1"},
      {"wrong kind of vector", R"({"objects": [{"position": [1, 2]}]})", "/objects/0/position: expected"},
      {"bad enum name", R"({"objects": [{"components": [{"type": "Probe", "mood": "Sad"}]}]})",
       "/objects/0/components/0/mood: unknown value \"Sad\""},
      {"dangling reference", R"({"objects": [{"components": [{"type": "Probe", "target": "#ghost"}]}]})",
       "/objects/0/components/0/target: dangling reference \"#ghost\""},
      {"reference to a missing component",
       R"({"objects": [{"id": "x", "components": [{"type": "Probe", "buddy": "#x/Buddy"}]}]})",
       "/objects/0/components/0/buddy: dangling reference \"#x/Buddy\""},
      {"reference of the wrong type",
       R"({"objects": [{"id": "x", "components": [{"type": "Probe", "buddy": "#x/Probe"}]}]})",
       "/objects/0/components/0/buddy: the reference"},
      {"duplicate id", R"({"objects": [{"id": "x"}, {"children": [{"id": "x"}]}]})",
       "/objects/1/children/0/id: duplicate id \"x\""},
      {"missing prefab file", R"({"objects": [{"prefab": "prefabs/none.json"}]})",
       "/objects/0/prefab: missing asset file 'prefabs/none.json'"},
      {"missing asset file", R"({"objects": [{"components": [{"type": "Probe", "tune": "audio/none.txt"}]}]})",
       "/objects/0/components/0/tune: missing asset file"},
      {"prefab path leaving the folder", R"({"objects": [{"prefab": "../x.json"}]})",
       "/objects/0/prefab: asset path '../x.json' leaves the assets folder"},
      {"broken prefab", R"({"objects": [{"prefab": "prefabs/bad.json"}]})",
       "/objects/0/prefab: prefabs/bad.json: /components/0/value: expected a whole number"},
      {"prefab that contains itself", R"({"objects": [{"prefab": "prefabs/self.json"}]})", "contains itself"},
      {"prefab that contains itself under another spelling", R"({"objects": [{"prefab": "prefabs/loop.json"}]})",
       "contains itself"},
      {"override of a missing child",
       R"({"objects": [{"prefab": "prefabs/ok.json", "overrides": {"Arm/Buddy": {"value": 1}}}]})",
       "/objects/0/overrides/Arm~1Buddy: the prefab has no object \"Arm\""},
      {"override of a missing component",
       R"({"objects": [{"prefab": "prefabs/ok.json", "overrides": {"Probe": {"speed": 1}}}]})",
       "/objects/0/overrides/Probe: the prefab's object \"Ok\" has no Probe"},
      {"override of an unknown field",
       R"({"objects": [{"prefab": "prefabs/ok.json", "overrides": {"Buddy": {"v": 1}}}]})",
       "/objects/0/overrides/Buddy/v: unknown field"},
      {"overrides without a prefab", R"({"objects": [{"overrides": {}}]})", "/objects/0/overrides"},
      {"unknown object key", R"({"objects": [{"nmae": "x"}]})", "/objects/0/nmae: unknown key"},
      {"unknown scene key", R"({"objetcs": []})", "/objetcs: unknown key"},
      {"layer out of range", R"({"objects": [{"layer": 32}]})", "/objects/0/layer"},
      {"enabled not a switch", R"({"objects": [{"components": [{"type": "Buddy", "enabled": 1}]}]})",
       "/objects/0/components/0/enabled"},
      {"component without a type", R"({"objects": [{"components": [{"value": 1}]}]})",
       "/objects/0/components/0: a component needs a \"type\""},
      {"transform as a component", R"({"objects": [{"components": [{"type": "Transform"}]}]})",
       "/objects/0/components/0/type: the Transform"},
      {"objects not a list", R"({"objects": {}})", "/objects: expected a list"},
      {"bad settings", R"({"settings": {"gravity": "down"}})", "/settings/gravity: expected"},
      {"bad navigation layer", R"({"settings": {"navigation": {"layers": [40]}}})", "/settings/navigation/layers/0"},
      {"not an object", R"([1, 2])", "/: expected a scene"},
      {"malformed JSON", "{\n  \"objects\": [\n    {\"name\": \"x\",}\n  ]\n}", "line 3, column 18"},
      {"truncated JSON", "{\"objects\": [", "line 1, column 14"},
      {"empty file", "", "line 1, column 1"},
      {"key given twice", "{\"objects\": [{\"name\": \"a\",\n \"name\": \"b\"}]}",
       "line 2, column 2: the key \"name\" is given twice"},
      {"invalid UTF-8", "{\"objects\": [{\"name\": \"\xff\"}]}", "line 1, column 24: invalid UTF-8"},
      {"bad escape", R"({"objects": [{"name": "a\q"}]})", "invalid escape"},
      {"lone surrogate", R"({"objects": [{"name": "\ud800"}]})", "unpaired surrogate"},
      {"text after the document", R"({"objects": []} x)", "line 1, column 17: unexpected text"},
      {"nesting too deep", nullptr, "nested deeper than"},
  };
  // This object is in the world before any of the broken loads, so the checks can tell removing
  // what a load added from clearing the whole world.
  GameObject& keep = make("Keep");
  keep.addComponent<Buddy>()->value = 42;
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> events;
    Probe::events = &events;
    size_t before = world.liveObjects().size();
    // The 300 brackets are balanced, so the text is well-formed JSON and the depth is what gets
    // reported, ahead of the complaint that a list is not a scene.
    std::string text = c.text ? c.text : std::string(300, '[') + std::string(300, ']');
    auto r = SceneLoader::loadText(world, text, "scenes/broken.json");
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("scenes/broken.json: "), std::string::npos) << r.error();
    EXPECT_NE(r.error().find(c.expected), std::string::npos) << r.error();
    // Nothing of the failed load stays, and nothing of it woke.
    EXPECT_EQ(world.liveObjects().size(), before);
    EXPECT_TRUE(events.empty());
    // The vector dies at the end of this pass, so the static pointer to it is cleared first.
    Probe::events = nullptr;
  }
  EXPECT_EQ(world.liveObjects().size(), 1u);
  EXPECT_EQ(keep.get<Buddy>()->value, 42);
  // The count is taken again after a step, so an object that a failed load left waiting to join
  // the world would show up here.
  step();
  EXPECT_EQ(world.liveObjects().size(), 1u);
}

// No world is needed here: JsonTree is compared directly with the result of Json::parse on the
// same text.
TEST(JsonTree, ReadsWhatTheJsonLibraryReads) {
  // The raw string passes the backslashes on, so the parser itself has to decode the escapes,
  // including the surrogate pair. The numbers sit at awkward limits: 9007199254740993 is 2^53 + 1,
  // which a double cannot hold exactly, and 12345678901234567890 is too large for a signed 64-bit
  // integer but fits an unsigned one.
  const std::string text = R"({"a": [1, -2, 3.5, -0.25e2, 1E3, 9007199254740993, 12345678901234567890],
    "s": "tab\tquote\" slash\/ \u00e9 \ud83d\ude00 cafÃ©", "t": true, "f": false, "n": null,
    "o": {"nested": {"empty": {}, "list": []}}, "k": ""})";
  auto tree = JsonTree::parse(text, "t.json");
  ASSERT_TRUE(tree) << tree.error();
  EXPECT_EQ(tree.value().toJson(tree.value().root()), Json::parse(text));
  const auto* a = tree.value().find(tree.value().root(), "a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->count, 7u);
  // The kind is checked on the node itself: the first element, 1, is stored as an integer and not
  // as a general number.
  EXPECT_EQ(tree.value().firstChild(*a)->kind, JsonTree::Kind::Int);
}

TEST_F(Loader, FailedLoadRemovesObjectsBuiltBeforeTheError) {
  // The error sits in the last object, after prefab instances and children were built.
  write("prefabs/ok.json", R"({"name": "Ok", "children": [{"name": "Inner"}]})");
  // References may point forward, so "#nobody" cannot be rejected until the ids of the whole scene
  // are known. By then the earlier roots and their children exist and have to be taken out again.
  auto r = SceneLoader::loadText(world, R"({"objects": [
      {"prefab": "prefabs/ok.json"}, {"name": "A", "children": [{"name": "B"}]},
      {"name": "C", "components": [{"type": "Probe", "target": "#nobody"}]}]})",
                                 "s.json");
  ASSERT_FALSE(r);
  step();
  EXPECT_EQ(world.liveObjects().size(), 0u);
  // Inner comes only from the prefab file, so this covers the children of a placed copy as well as
  // objects written in the scene itself.
  EXPECT_EQ(world.find("Inner"), nullptr);
}

}  // namespace
}  // namespace scenetest
