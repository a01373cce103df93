#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "shell/model_showcase.h"
#include "tests/shell/shell_fixture.h"

namespace game {
namespace {

using Showcase = test::Shell;

struct Part {
  std::string path;
  eng::Mat4 placement;  // relative to the model's root
  eng::Primitive mesh;
};

// The parts a player would see of a model: active objects' enabled renderers, by path.
std::vector<Part> visibleParts(const eng::GameObject& root, bool templateSide) {
  std::vector<Part> out;
  const eng::Mat4 toRoot = root.transform().worldToLocalMatrix();
  std::function<void(const eng::GameObject&, const std::string&)> walk = [&](const eng::GameObject& o,
                                                                            const std::string& path) {
    for (eng::MeshRenderer* r : o.getAll<eng::MeshRenderer>())
      if (r->enabled()) out.push_back({path, toRoot * o.transform().localToWorldMatrix(), r->mesh});
    for (eng::Transform* c : o.transform().children())
      if (!templateSide || c->gameObject().activeSelf()) walk(c->gameObject(), path + "/" + c->gameObject().name);
  };
  walk(root, "");
  return out;
}

// The main menu shows the game's own robot and excavator: every visible part of each
// prefab, in its place, and nothing of their behaviour, physics or sound (which would drive
// the menu's camera or fall over). Hidden parts stay hidden, and the robot's stand turns.
TEST_F(Showcase, MainMenuShowsTheRealMachinesAsLooksAlone) {
  loadScene(1);
  for (auto [name, prefab] : {std::pair{"Robot", "prefabs/hero/robot.json"},
                              std::pair{"Excavator", "prefabs/vehicles/excavator.json"}}) {
    SCOPED_TRACE(name);
    eng::GameObject* stand = world.find(name);
    ASSERT_NE(stand, nullptr);
    auto tmpl = eng::AssetDatabase::prefab(prefab);
    ASSERT_TRUE(tmpl) << tmpl.error();
    ASSERT_EQ(stand->transform().childCount(), 1);
    const eng::GameObject& shown = stand->transform().child(0)->gameObject();
    std::vector<Part> want = visibleParts(*tmpl.value(), true), got = visibleParts(shown, false);
    ASSERT_GT(want.size(), 20u);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(got[i].path, want[i].path);
      EXPECT_EQ(got[i].mesh, want[i].mesh) << want[i].path;
      for (int c = 0; c < 4; ++c)
        EXPECT_LT(glm::distance(got[i].placement[c], want[i].placement[c]), 1e-4f) << want[i].path;
    }
    std::function<void(const eng::GameObject&)> onlyLooks = [&](const eng::GameObject& o) {
      for (auto& c : o.components()) {
        std::string type = eng::Registry::of(*c)->name;
        EXPECT_TRUE(type == "Transform" || type == "MeshRenderer") << o.name << " carries a " << type;
      }
      for (eng::Transform* c : o.transform().children()) onlyLooks(c->gameObject());
    };
    onlyLooks(shown);
  }
  EXPECT_EQ(world.find("Excavator/Tank/Body_T/Elbow_T/Arm_T/Hand_T/SnowObject"), nullptr) << "hidden in the prefab";
  eng::GameObject* robot = world.find("Robot");
  const eng::Vec3 before = robot->transform().forward();
  stepSeconds(1);
  const float turned = glm::degrees(std::acos(glm::clamp(glm::dot(before, robot->transform().forward()), -1.f, 1.f)));
  EXPECT_NEAR(turned, robot->get<ModelShowcase>()->turnSpeed, 0.5f);
}

}  // namespace
}  // namespace game
