#include <gtest/gtest.h>

#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_settings.h"
#include "engine/services/application.h"
#include "tests/support/world_fixture.h"

namespace eng {
namespace {

using SceneFrameRate = test::World;

// A scene whose per-frame steps assume a rate asks for it when it loads; one that names no
// rate leaves the request of the scene before it.
TEST_F(SceneFrameRate, ASceneAsksForItsFrameRateAndOthersKeepTheRequest) {
  Application::setTargetFrameRate(30);
  auto plain = SceneLoader::loadText(world, R"({"objects": []})", "plain.json");
  ASSERT_TRUE(plain) << plain.error();
  SceneSettings::of(world).apply(plain.value().settings);
  EXPECT_EQ(Application::targetFrameRate(), 30);

  auto paced = SceneLoader::loadText(world, R"({"settings": {"targetFrameRate": 60}, "objects": []})", "paced.json");
  ASSERT_TRUE(paced) << paced.error();
  SceneSettings::of(world).apply(paced.value().settings);
  EXPECT_EQ(Application::targetFrameRate(), 60);

  auto bad = SceneLoader::loadText(world, R"({"settings": {"targetFrameRate": "fast"}})", "bad.json");
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().find("/settings/targetFrameRate"), std::string::npos) << bad.error();
}

}  // namespace
}  // namespace eng
