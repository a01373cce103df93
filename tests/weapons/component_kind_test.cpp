// The remembered kind test answers like a cast: for a base class asked through its derived
// classes, for unrelated classes, and again once the answer for a class is remembered.
#include "weapons/component_kind.h"

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/particle_emitter.h"
#include "tests/support/world_fixture.h"

namespace {

class ComponentKindTest : public eng::test::World {};

TEST_F(ComponentKindTest, AnswersLikeACastFirstTimeAndFromMemory) {
  eng::GameObject& g = make("thing");
  eng::Component* box = g.addComponent<eng::BoxCollider>();
  eng::Component* sphere = g.addComponent<eng::SphereCollider>();
  eng::Component* body = g.addComponent<eng::Rigidbody>();
  eng::Component* emitter = g.addComponent<eng::ParticleEmitter>();
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(game::ComponentKind<eng::Collider>::of(*box), dynamic_cast<eng::Collider*>(box)) << pass;
    EXPECT_EQ(game::ComponentKind<eng::Collider>::of(*sphere), dynamic_cast<eng::Collider*>(sphere)) << pass;
    EXPECT_EQ(game::ComponentKind<eng::Collider>::of(*body), nullptr) << pass;
    EXPECT_EQ(game::ComponentKind<eng::Collider>::of(g.transform()), nullptr) << pass;
    EXPECT_EQ(game::ComponentKind<eng::ParticleEmitter>::of(*emitter), emitter) << pass;
    EXPECT_EQ(game::ComponentKind<eng::ParticleEmitter>::of(*box), nullptr) << pass;
  }
}

}  // namespace
