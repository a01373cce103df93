/*
 * Tips the wreck's nose down a little each frame, then moves it along the new heading.
 */
#include "enemies/wwenemydead.h"

#include "engine/core/world.h"

namespace game {

ENG_REGISTER(wwenemydead);

void wwenemydead::update() {
  const float dt = world().time().deltaTime;
  // From 0, a frame of 0.02 s gives 0.6 degrees; the sinking slows near 60.
  b = eng::lerp(b, 60.f, 0.5f * dt);
  const eng::Vec3 e = transform().eulerAngles();
  transform().setEulerAngles(eng::Vec3{b, e.y, e.z});
  transform().translate(transform().forward() * (20 * dt), eng::Space::World);
}

void wwenemydead::describe(eng::Describe<wwenemydead>& d) { d.field("b", &wwenemydead::b).field("c", &wwenemydead::c); }

}  // namespace game
