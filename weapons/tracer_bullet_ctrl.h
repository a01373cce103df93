// The glow of a tracer round: its light comes on 3 s after the shot and then dims at 0.15
// intensity per second; the round removes itself on its first contact.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"
#include "engine/physics/collision.h"
#include "engine/render/light.h"

namespace game {

/// Tracer light and removal on contact.
class TracerBulletCtrl : public eng::Behaviour {
 public:
  void awake() override;
  void update() override;
  void onCollisionEnter(const eng::Collision& c) override;
  void onTriggerEnter(eng::Collider& other) override;
  static void describe(eng::Describe<TracerBulletCtrl>& d);

  eng::Light* light() const { return lg.get(); }

 private:
  eng::Sequence lightUp();
  eng::Ref<eng::Light> lg;
};

}  // namespace game
