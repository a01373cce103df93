#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sky.h"
#include "state/game_manager.h"
#include "tests/shell/shell_fixture.h"

namespace game {
namespace {

using LevelLook = test::Shell;

bool under(const eng::GameObject& go, const std::string& root) {
  for (const eng::Transform* t = &go.transform(); t; t = t->parent())
    if (t->gameObject().name == root) return true;
  return false;
}

// Every level is played under its own sky (the other levels' skies are switched off with
// their levels), and its ground is textured.
TEST_F(LevelLook, EachLevelDrawsItsOwnSkyOverTexturedGround) {
  for (int level = 1; level <= 8; ++level) {
    SCOPED_TRACE(level);
    GameManager::Instance().CurrentLevel = level;
    loadScene(3);
    const std::string name = "Level" + std::to_string(level);
    auto skies = world.findObjectsOfType<eng::Sky>();
    ASSERT_EQ(skies.size(), 1u);
    EXPECT_TRUE(under(skies[0]->gameObject(), name));
    EXPECT_EQ(eng::Sky::active(world), skies[0]);
    EXPECT_GT(skies[0]->fogEnd, skies[0]->fogStart);
    int textured = 0;
    for (eng::MeshRenderer* r : world.findObjectsOfType<eng::MeshRenderer>())
      textured += !r->texture.empty() && under(r->gameObject(), name);
    EXPECT_GE(textured, 3) << "ground, ramps and walls";
  }
}

}  // namespace
}  // namespace game
