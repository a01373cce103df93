// The props that dress a level, as a level designer places them: each loads, stands on the
// ground at its origin, is drawn with textures that exist, and a prop meant as cover stops a
// shot fired at it from either side, while a traffic cone lets it through. The asset check
// names a surface whose texture file is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/asset_validation.h"
#include "tests/support/world_fixture.h"

namespace {
using namespace eng;

struct Prop {
  const char* path;
  float shotHeight;  // metres above the ground where a shot crosses it
  bool cover;        // stops the shot
};

class ShippedProp : public eng::test::World, public ::testing::WithParamInterface<Prop> {
 protected:
  ShippedProp() { AssetDatabase::setRoot(ROBODIG_SOURCE_ASSETS); }
};

bool underProp(const Transform* t, const GameObject* prop) {
  for (; t; t = t->parent())
    if (&t->gameObject() == prop) return true;
  return false;
}

TEST_P(ShippedProp, LoadsStandsOnTheGroundAndStopsShotsOnlyWhenCover) {
  const Prop p = GetParam();
  auto tmpl = AssetDatabase::prefab(p.path);
  ASSERT_TRUE(tmpl) << tmpl.error();
  // Placed away from the origin and turned, as a level places it.
  const Vec3 at{30, 0, -12};
  GameObject* prop = world.instantiate(*tmpl.value(), at, Quat(glm::radians(Vec3(0, 35, 0))));
  ASSERT_TRUE(prop);
  step();

  std::vector<MeshRenderer*> parts = prop->getAllInChildren<MeshRenderer>(true);
  ASSERT_FALSE(parts.empty());
  float lowest = 1e9f;
  for (MeshRenderer* r : parts) {
    // The corners of the part's primitive (capsules and cylinders are 2 m tall) in the world.
    const float halfHeight = r->mesh == Primitive::Capsule || r->mesh == Primitive::Cylinder ? 1.f : 0.5f;
    for (float x : {-0.5f, 0.5f})
      for (float y : {-halfHeight, halfHeight})
        for (float z : {-0.5f, 0.5f}) lowest = std::min(lowest, r->transform().transformPoint({x, y, z}).y);
    for (const std::string* tex : {&r->texture, &r->detailTexture}) {
      if (!tex->empty()) {
        EXPECT_TRUE(AssetDatabase::exists(*tex)) << r->gameObject().name << ": " << *tex;
      }
    }
  }
  EXPECT_GT(lowest, -0.5f) << "nothing sinks far into the ground (a rock's lumps a little)";
  EXPECT_LT(lowest, 0.3f) << "it stands on the ground, not above it";

  // Shots along and across the prop at the given height, from 15 m off.
  Physics& physics = Physics::of(world);
  const Vec3 centre = at + Vec3(0, p.shotHeight, 0);
  for (Vec3 dir : {Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(-0.6f, 0, -0.8f)}) {
    SCOPED_TRACE(::testing::Message() << "shot along " << dir.x << "," << dir.z);
    RaycastHit hit;
    const bool stopped = physics.raycast(centre - dir * 15.f, dir, hit, 30) && underProp(hit.transform, prop);
    EXPECT_EQ(stopped, p.cover);
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedProp,
                         ::testing::Values(Prop{"prefabs/props/shipping_container.json", 1.3f, true},
                                           Prop{"prefabs/props/crate.json", 0.6f, true},
                                           Prop{"prefabs/props/concrete_barrier.json", 0.5f, true},
                                           Prop{"prefabs/props/sandbag_wall.json", 0.5f, true},
                                           Prop{"prefabs/props/rock.json", 0.6f, true},
                                           Prop{"prefabs/props/barrel.json", 0.5f, true},
                                           Prop{"prefabs/props/pipe_run.json", 0.8f, true},
                                           Prop{"prefabs/props/fence_section.json", 1.0f, true},
                                           Prop{"prefabs/props/tree.json", 1.0f, true},
                                           Prop{"prefabs/props/tree_pine.json", 1.0f, true},
                                           Prop{"prefabs/props/lamp_post.json", 1.5f, true},
                                           Prop{"prefabs/props/traffic_cone.json", 0.3f, false}));

// The lamp's light is for looks: it hangs under the head and blocks nothing.
TEST_F(ShippedProp, TheLampsLightHangsUnderItsHeadAndBlocksNothing) {
  auto tmpl = AssetDatabase::prefab("prefabs/props/lamp_post.json");
  ASSERT_TRUE(tmpl) << tmpl.error();
  GameObject* lamp = world.instantiate(*tmpl.value(), {0, 0, 0}, Quat{1, 0, 0, 0});
  step();
  GameObject* light = nullptr;
  for (Transform* c : lamp->transform().children())
    if (c->gameObject().getByTypeName("Light")) light = &c->gameObject();
  ASSERT_TRUE(light);
  const Vec3 at = light->transform().position();
  EXPECT_GT(at.y, 4.f);
  RaycastHit hit;
  EXPECT_FALSE(Physics::of(world).raycast(at + Vec3(0, 0, -5), {0, 0, 1}, hit, 10));
}

// A prefab that names a texture file not shipped is reported with its file, object and path.
TEST(PropTextures, TheAssetCheckNamesAMissingTexture) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("prop_textures_" + std::to_string(std::random_device{}()));
  fs::create_directories(root / "prefabs/props");
  fs::create_directories(root / "textures/materials");
  std::ofstream(root / "textures/materials/wood.png") << "x";
  std::ofstream(root / "prefabs/props/box.json") << R"({"name": "Box", "children": [
    {"name": "Lid", "components": [{"type": "MeshRenderer", "texture": "textures/materials/wood.png",
                                    "detailTexture": "textures/materials/grime.png"}]},
    {"name": "Side", "components": [{"type": "MeshRenderer", "texture": "textures/materials/wood.png"}]}]})";
  AssetDatabase::setRoot(root.string());
  const std::vector<std::string> errors = validateAssets();
  AssetDatabase::setRoot(ROBODIG_SOURCE_ASSETS);
  fs::remove_all(root);

  std::vector<std::string> textures;
  for (const std::string& e : errors)
    if (e.find("missing texture") != std::string::npos) textures.push_back(e);
  ASSERT_EQ(textures.size(), 1u) << ::testing::PrintToString(textures);
  EXPECT_EQ(textures[0], "prefabs/props/box.json: object 'Lid': missing texture 'textures/materials/grime.png'");
}

}  // namespace
