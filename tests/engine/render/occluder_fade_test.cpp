/*
 * Tests that meshes standing between a camera and its target are thinned out, and that other
 * meshes stay solid. Each test places boxes in a small world, steps time so that the fade
 * component can react, then reads how see-through each renderer has become: 0 is solid and 1 -
 * opacity is the most it reaches. The fixture's camera, target and body fix one sight line, and
 * the positions in the tests are chosen against it.
 */
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/occluder_fade.h"
#include "engine/services/application.h"
#include "tests/support/world_fixture.h"

namespace eng {
namespace {

// A camera 10 m behind and 5 m above a 2 m tall target at the origin, and boxes around them.
class Fade : public test::World {
 protected:
  Fade() {
    Application::setHeadless(false);
    GameObject& cam = make("Camera", {0, 5, -10});
    cam.addComponent<Camera>();
    fade = cam.addComponent<OccluderFade>();
    fade->keepTags = {"Terrain"};
    target = &make("Target");
    box("Body", {0, 1, 0}, {1, 2, 1}, target);
    fade->target = &target->transform();
  }
  // The size is a local scale, so it is in metres only while the parent is unscaled, as the target
  // is.
  MeshRenderer& box(const std::string& name, Vec3 at, Vec3 size, GameObject* parent = nullptr) {
    GameObject& go = make(name, at, parent);
    go.transform().setLocalScale(size);
    return *go.addComponent<MeshRenderer>();
  }
  OccluderFade* fade = nullptr;
  GameObject* target = nullptr;
};

// The sight line runs from the camera at (0, 5, -10) to the body's middle at (0, 1, 0), so its
// height is 1 - 0.4 z: 3 m at z = -5. The first wall spans heights 0 to 4 there and is hit, while
// the kerb ends 2.5 m below. The post starts 0.7 m to the side and still fades, so the line has to
// have some width.
TEST_F(Fade, WhatStandsBetweenTheCameraAndTheTargetFadesAndNothingElse) {
  struct Case {
    const char* name;
    Vec3 at, size;
    bool fades;
    Primitive mesh = Primitive::Box;
  } cases[] = {
      {"wall between", {0, 2, -5}, {6, 4, 0.5f}, true},
      {"post at the edge of the line of sight", {0.9f, 3, -4}, {0.4f, 0.4f, 0.4f}, true},
      {"wall behind the target", {0, 2, 5}, {6, 4, 0.5f}, false},
      {"wall beside the target", {6, 2, -1}, {0.5f, 4, 6}, false},
      {"low kerb under the line", {0, 0.25f, -5}, {6, 0.5f, 0.5f}, false},
      {"wall the camera stands in", {0, 5, -10}, {4, 4, 1}, true},
      // A tube is 2 m tall like a cylinder: only the top of it comes near the line of sight.
      {"tube whose top is in the way", {0, 0.8f, -5}, {2, 1, 2}, true, Primitive::Tube},
  };
  std::vector<MeshRenderer*> meshes;
  // All the cases share one world and one run, so each mesh must be judged by itself, whatever
  // else stands in the way.
  for (const Case& c : cases) {
    meshes.push_back(&box(c.name, c.at, c.size));
    meshes.back()->mesh = c.mesh;
  }
  stepSeconds(0.5f);
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(fade->seeThrough(*meshes[i]) > 0, cases[i].fades) << cases[i].name;
  EXPECT_FLOAT_EQ(fade->seeThrough(*meshes[0]), 1 - fade->opacity) << "fully faded keeps `opacity` of its pixels";
}

TEST_F(Fade, GroundTheTargetAndKeptTagsNeverFade) {
  MeshRenderer& plane = box("Ground", {0, 0, -5}, {1, 1, 1});
  plane.mesh = Primitive::Plane;
  // Apart from its mesh kind the hill would fade: it spans heights 0 to 4 across the line.
  MeshRenderer& hill = box("Hill", {0, 2, -5}, {4, 4, 4});
  hill.mesh = Primitive::Heightfield;
  GameObject& rock = make("Rock");
  rock.tag = "Terrain";
  MeshRenderer& boulder = box("Boulder", {0, 2, -5}, {3, 3, 3}, &rock);  // tagged through its parent
  MeshRenderer& glass = box("Glass", {0, 2, -4}, {6, 4, 0.2f});
  glass.alpha = 0.5f;
  MeshRenderer& gun = box("Gun", {0, 2.5f, -3}, {0.3f, 0.3f, 3}, target);  // part of the target, sticking out
  stepSeconds(0.5f);
  for (MeshRenderer* m : {&plane, &hill, &boulder, &glass, &gun})
    EXPECT_EQ(fade->seeThrough(*m), 0) << m->gameObject().name;
}

TEST_F(Fade, FadesOutAndBackInOverItsFadeTime) {
  fade->fadeTime = 0.2f;
  MeshRenderer& wall = box("Wall", {0, 2, -5}, {6, 4, 0.5f});
  step();
  const float first = fade->seeThrough(wall);
  EXPECT_GT(first, 0);
  EXPECT_LT(first, 1 - fade->opacity) << "no jump: it fades";
  // Longer than the 0.2 s fade time, so the fade has reached its end.
  stepSeconds(0.25f);
  EXPECT_FLOAT_EQ(fade->seeThrough(wall), 1 - fade->opacity);
  wall.transform().setPosition({20, 2, -5});  // out of the way
  step();
  EXPECT_GT(fade->seeThrough(wall), 0) << "fades back in, not at once";
  stepSeconds(0.25f);
  EXPECT_EQ(fade->seeThrough(wall), 0);
  // Back in the way, so only the missing target can keep it solid.
  wall.transform().setPosition({0, 2, -5});
  fade->target = nullptr;
  stepSeconds(0.25f);
  EXPECT_EQ(fade->seeThrough(wall), 0) << "without a target nothing fades";
}

TEST_F(Fade, TheLineAimsAtTheMiddleOfTheTargetsMeshes) {
  // No step follows, so the aim point has to come from the transforms as they are now.
  target->transform().setPosition({3, 0, 0});
  const Vec3 aim = fade->aimPoint();
  EXPECT_NEAR(aim.x, 3, 1e-4f);
  EXPECT_NEAR(aim.y, 1, 1e-4f) << "the body is 2 m tall, standing on the origin";
  EXPECT_NEAR(aim.z, 0, 1e-4f);
}

}  // namespace
}  // namespace eng
