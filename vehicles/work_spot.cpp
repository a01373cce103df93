/*
 * Tests each frame whether the bucket's mouth lies inside this spot and passes the answer on
 * through GameManager. A skip raises At_location while the bucket is in it, and a heap fills an
 * empty bucket. inside_ keeps the last answer, which is how leaving is noticed.
 */
#include "vehicles/work_spot.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/kit/ref_helpers.h"
#include "state/game_manager.h"
#include "vehicles/excavator_controls.h"

namespace game {

ENG_REGISTER(WorkSpot);

namespace {
// The bucket's mouth, a little out from its pivot.
constexpr eng::Vec3 kMouth{0, 0, 0.5f};
}  // namespace

void WorkSpot::update() {
  if (!excavator_) excavator_ = world().findObjectOfType<ExcavatorControls>();
  ExcavatorControls* exc = excavator_.get();
  eng::Transform* bucket = exc && exc->isActiveAndEnabled() ? exc->Hand_T.get() : nullptr;
  const bool was = inside_;
  inside_ = false;
  if (bucket) {
    const eng::Vec3 p = bucket->transformPoint(kMouth);
    const eng::Vec3 c = transform().position();
    const eng::Vec2 d{p.x - c.x, p.z - c.z};
    // Squared lengths are compared: with radius 2.5, offsets of 1.5 and 2 give 6.25, still inside.
    // Height has no lower limit.
    inside_ = glm::dot(d, d) <= radius * radius && p.y <= c.y + height;
  }
  GameManager& gm = GameManager::Instance();
  if (unloading) {
    // The flag is cleared only on the frame of leaving, so a skip without the bucket does not
    // overwrite another's.
    if (inside_)
      gm.At_location = true;
    else if (was)
      gm.At_location = false;
    return;
  }
  // Working the bucket inside the heap scoops a load.
  if (inside_ && gm.Exc_Hands && !gm.inHand) {
    gm.inHand = true;
    eng::setActive(exc->SnowObject, true);
  }
}

void WorkSpot::onDisable() {
  // inside_ is reset here, so a later update would see no leaving and the flag must be dropped
  // now.
  if (unloading && inside_) GameManager::Instance().At_location = false;
  inside_ = false;
}

void WorkSpot::describe(eng::Describe<WorkSpot>& d) {
  d.field("unloading", &WorkSpot::unloading).field("radius", &WorkSpot::radius).field("height", &WorkSpot::height);
}

}  // namespace game
