// The excavator's gun mounts turn toward what the crosshair marks, looking past the form's own
// parts; the mounts of one form share their aim within a frame, never across frames or forms.
#include "weapons/crosshair_aim.h"

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/services/screen.h"
#include "state/indicator.h"
#include "tests/support/world_fixture.h"

namespace game {
namespace {

class Aim : public eng::test::World {
 protected:
  Aim() {
    eng::Screen::set(1280, 720);
    make("Eye", {0, 2, -6}).addComponent<eng::Camera>();
    Indicator& ind = makeWith<Indicator>("Hud");
    ind.Crosshair = {"textures/hud/crosshair.png", eng::Texture::solid(64, 64, 0xffffffff)};
  }
  /// A form at `at` with two mounts; the form's own hull stands right in front of the camera.
  eng::GameObject& form(const std::string& name, eng::Vec3 at) {
    eng::GameObject& root = make(name, at);
    for (const char* m : {"GunMount", "RocketPod"})
      make(m, {0, 1, 0}, &root).addComponent<CrosshairAim>()->turnSpeed = 60;
    make("Hull", {0, 2, -4}, &root).addComponent<eng::BoxCollider>()->setSize({4, 4, 0.5f});
    return root;
  }
  eng::GameObject& wall(eng::Vec3 at) {
    eng::GameObject& w = make("Wall", at);
    w.addComponent<eng::BoxCollider>()->setSize({60, 60, 1});
    return w;
  }
  /// How far the mount's forward misses the direction to `p`.
  static float miss(eng::GameObject& mount, eng::Vec3 p) {
    return glm::distance(mount.transform().forward(), glm::normalize(p - mount.transform().position()));
  }
};

TEST_F(Aim, BothMountsFollowTheWallAsItMovesAndLookPastTheirOwnHull) {
  eng::GameObject& f = form("Excavator", {3, 0, 0});
  eng::GameObject& near = wall({0, 0, 20});
  step(60);
  eng::Vec3 p;
  ASSERT_TRUE(f.transform().find("GunMount")->gameObject().get<CrosshairAim>()->aimPoint(p));
  EXPECT_NEAR(p.z, 19.5f, 0.1f) << "the wall, not the hull in front of the camera";
  for (const char* m : {"GunMount", "RocketPod"}) EXPECT_LT(miss(f.transform().find(m)->gameObject(), p), 1e-3f) << m;
  // The wall moves back: every mount follows on later frames, none keeps an old point.
  near.transform().setPosition({0, 0, 60});
  step(60);
  ASSERT_TRUE(f.transform().find("RocketPod")->gameObject().get<CrosshairAim>()->aimPoint(p));
  EXPECT_NEAR(p.z, 59.5f, 0.1f);
  for (const char* m : {"GunMount", "RocketPod"}) EXPECT_LT(miss(f.transform().find(m)->gameObject(), p), 1e-3f) << m;
}

TEST_F(Aim, AnotherFormDoesNotLookPastThisOnesHull) {
  // Two forms along the same ray: each looks past its own hull only, so the second form's
  // mounts aim at the first one's hull, which stands in front of everything.
  eng::GameObject& a = form("Excavator", {3, 0, 0});
  eng::GameObject& b = form("Tank", {-3, 0, 0});
  b.transform().find("Hull")->setPosition({0, 2, 10});
  wall({0, 0, 30});
  step(60);
  eng::Vec3 pa, pb;
  ASSERT_TRUE(a.transform().find("RocketPod")->gameObject().get<CrosshairAim>()->aimPoint(pa));
  ASSERT_TRUE(b.transform().find("RocketPod")->gameObject().get<CrosshairAim>()->aimPoint(pb));
  EXPECT_NEAR(pa.z, 9.75f, 0.1f) << "past its own hull, on the other form's";
  EXPECT_NEAR(pb.z, -4.25f, 0.1f) << "past its own hull, on the first form's";
  for (const char* m : {"GunMount", "RocketPod"}) {
    EXPECT_LT(miss(a.transform().find(m)->gameObject(), pa), 1e-3f) << m;
    EXPECT_LT(miss(b.transform().find(m)->gameObject(), pb), 1e-3f) << m;
  }
}

}  // namespace
}  // namespace game
