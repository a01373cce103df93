/*
 * Checks that a scene can be written as JSON and read back with its objects, fields and links
 * intact. The central test takes one document from text into a world, writes it out, loads that
 * into a second world and, by way of a file, a third, and compares the JSON from each. The others
 * cover text layout, clashing keys, links that leave the written tree, and dumps. Prefabs and
 * assets are found by path, so their files are written before the scene is loaded.
 */
#include "engine/scene/scene_writer.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/scene_loader.h"
#include "tests/engine/scene/scene_test_types.h"

namespace scenetest {
namespace {
using namespace eng;
using Writer = Assets;

TEST_F(Writer, RoundTripGivesTheSameObjectsAndFields) {
  write("prefabs/p.json", R"({"name": "P", "components": [{"type": "Buddy", "value": 2}]})");
  write("audio/hum.txt", "hum");
  const char* scene = R"({"name": "trip", "settings": {"skyColor": "#102030ff"}, "objects": [
    {"id": "a", "name": "A", "tag": "Player", "layer": 3, "position": [1, 2, 3], "rotation": [10, 20, 30],
     "scale": [1, 2, 1],
     "components": [{"type": "Probe", "speed": 2.5, "mood": "Angry", "label": "x", "stats": {"level": 2},
                     "target": "#c", "anchor": "#a", "buddy": "#c/Buddy", "group": ["prefabs/p.json", "#a"],
                     "tune": "audio/hum.txt", "turn": [0, 45, 0], "tint": [0.5, 0.25, 1, 1]},
                    {"type": "Buddy", "enabled": false}],
     "children": [{"id": "c", "name": "C", "active": false, "components": [{"type": "Buddy", "value": 4}]}]},
    {"prefab": "prefabs/p.json", "name": "Inst"}]})";
  auto first = SceneLoader::loadText(world, scene, "trip.json");
  ASSERT_TRUE(first) << first.error();
  Json out = SceneWriter::write(world, "trip", first.value().settings);

  eng::World other(1);
  auto second = SceneLoader::loadJson(other, out, "written.json");
  ASSERT_TRUE(second) << second.error() << "\n" << out.dump(2);
  // Writing the reloaded scene gives the very same document.
  EXPECT_EQ(SceneWriter::write(other, "trip", second.value().settings), out);

  // Equal documents would not reveal a field that the writer leaves out both times, so the values
  // are also read from the reloaded objects.
  GameObject& a = *second.value().roots[0];
  GameObject& c = a.transform().child(0)->gameObject();
  EXPECT_EQ(a.tag, "Player");
  EXPECT_EQ(a.layer, 3);
  EXPECT_NEAR(a.transform().localEulerAngles().y, 20, 1e-3);
  EXPECT_FALSE(c.activeSelf());
  Probe* p = a.get<Probe>();
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_EQ(p->mood, Mood::Angry);
  EXPECT_EQ(p->target.get(), &c);
  EXPECT_EQ(p->anchor.get(), &a.transform());
  EXPECT_EQ(p->buddy.get(), c.get<Buddy>());
  // This entry was a path, so the link leads to the prefab object held by the AssetDatabase and
  // not to Inst, the copy placed in the scene.
  EXPECT_EQ(p->group[0].get(), AssetDatabase::prefab("prefabs/p.json").value());
  EXPECT_EQ(p->tune.path, "audio/hum.txt");
  EXPECT_FALSE(a.get<Buddy>()->enabled());
  EXPECT_EQ(second.value().roots[1]->name, "Inst");
  // The scene entry sets just the name; the 2 comes from the prefab file.
  EXPECT_EQ(second.value().roots[1]->get<Buddy>()->value, 2);
  // The second byte of #102030ff is 0x20, or 32, and 32 / 255 is about 0.125.
  EXPECT_NEAR(second.value().settings.skyColor.g, 0x20 / 255.f, 1e-5);

  // Through a file: save replaces the old file whole.
  write("scenes/out.json", "old");
  ASSERT_TRUE(SceneWriter::save(out, (dir / "scenes/out.json").string()));
  eng::World third(1);
  auto fromFile = SceneLoader::loadFile(third, "scenes/out.json");
  ASSERT_TRUE(fromFile) << fromFile.error();
  EXPECT_EQ(SceneWriter::write(third, "trip", fromFile.value().settings), out);
  EXPECT_FALSE(std::filesystem::exists(dir / "scenes/out.json.tmp"));
  // The parent folder does not exist, and save reports failure instead of creating it.
  EXPECT_FALSE(SceneWriter::save(out, (dir / "no/such/folder/x.json").string()));
}

TEST(SceneText, VectorsOnOneLineTheRestIndented) {
  Json doc = Json::parse(R"({"name": "s", "objects": [{"position": [1, -2.5, 0], "tags": ["a"], "empty": [],
                              "components": [{"type": "T", "mixed": [1, "x"]}]}]})");
  // An array of numbers stays on one line, while one that holds a string is broken up even if it
  // has a single element. Keys come out in alphabetical order: components leads here although
  // position came first in the input. The text ends with a newline.
  EXPECT_EQ(SceneWriter::text(doc), R"({
  "name": "s",
  "objects": [
    {
      "components": [
        {
          "mixed": [
            1,
            "x"
          ],
          "type": "T"
        }
      ],
      "empty": [],
      "position": [1, -2.5, 0],
      "tags": [
        "a"
      ]
    }
  ]
}
)");
  EXPECT_EQ(Json::parse(SceneWriter::text(doc)), doc);
}

TEST_F(Writer, FieldsNamedLikeEntryKeysGoInANestedObject) {
  // The outer type picks the component class; the one inside fields sets the member of the same
  // name. Written side by side, the two would be one key.
  auto r = SceneLoader::loadText(
      world, R"({"objects": [{"components": [{"type": "Shape", "fields": {"type": "ball"}}]}]})", "s.json");
  ASSERT_TRUE(r) << r.error();
  GameObject& go = *r.value().roots[0];
  EXPECT_EQ(go.get<Shape>()->type, "ball");
  Json doc = SceneWriter::writeObject(go);
  EXPECT_EQ(doc["components"][0]["type"], "Shape");
  EXPECT_EQ(doc["components"][0]["fields"]["type"], "ball");
}

TEST_F(Writer, ReferencesOutsideTheWrittenTreesBecomeNull) {
  GameObject& outside = make("Outside");
  GameObject& root = make("Root");
  Probe* p = root.addComponent<Probe>();
  p->target = &outside;
  Json doc = SceneWriter::writeObject(root);
  // Outside is alive in the world, but the written document has no entry that a link could name,
  // so the field is kept as null.
  EXPECT_TRUE(doc["components"][0]["target"].is_null());
}

TEST_F(Writer, DumpsShowObjectsComponentsAndLinks) {
  GameObject& root = make("Root");
  GameObject& kid = make("Kid", {0, 1, 0}, &root);
  Buddy* b = kid.addComponent<Buddy>();
  b->value = 8;
  Probe* p = root.addComponent<Probe>();
  p->buddy = b;
  Json d = dumpObject(root);
  EXPECT_EQ(d["name"], "Root");
  EXPECT_EQ(d["components"][0]["type"], "Probe");
  // Dump links are built from the object's runtime id, with the component type after the slash.
  EXPECT_EQ(d["components"][0]["buddy"], "#" + std::to_string(kid.id()) + "/Buddy");
  EXPECT_EQ(d["children"][0]["components"][0]["value"], 8);
  EXPECT_FALSE(dumpObject(root, false).contains("children"));
  Json c = dumpComponent(*b);
  EXPECT_EQ(c["type"], "Buddy");
  EXPECT_EQ(c["value"], 8);
}

}  // namespace
}  // namespace scenetest
