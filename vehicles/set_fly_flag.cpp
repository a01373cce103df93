/*
 * Watches the distance to the player until it first drops below 700, then starts one delayed
 * sequence per jet. activeFlag latches the approach, and activeFlag1 keeps the orders from being
 * repeated.
 */
#include "vehicles/set_fly_flag.h"

#include "engine/core/world.h"
#include "state/player_form.h"
#include "vehicles/fly_messages.h"

namespace game {

ENG_REGISTER(SetFlyFlag);

void SetFlyFlag::describe(eng::Describe<SetFlyFlag>& d) {
  d.field("mplayer", &SetFlyFlag::mplayer)
      .field("myTransform", &SetFlyFlag::myTransform)
      .field("activeFlag", &SetFlyFlag::activeFlag)
      .field("activeFlag1", &SetFlyFlag::activeFlag1)
      .field("f16_carrier", &SetFlyFlag::f16_carrier);
}

void SetFlyFlag::awake() {
  // Must be read before the lookup below fills mplayer, or a found player would pass for one set
  // in the scene.
  designerPlayer_ = bool(mplayer);
  if (!mplayer) mplayer = namedPlayerTransform(world());
  myTransform = &transform();
}

void SetFlyFlag::update() {
  if (!designerPlayer_)
    if (eng::Transform* named = namedPlayerTransform(world())) mplayer = named;
  eng::Transform* p = mplayer.get();
  if (p && eng::distance(p->position(), transform().position()) < 700) activeFlag = true;
  if (activeFlag && !activeFlag1) {
    for (size_t i = 0; i < f16_carrier.size(); ++i) {
      eng::Ref<eng::GameObject> jet = f16_carrier[i];
      // The lambda captures nothing: its parameters are copied into the coroutine, so they outlive
      // the loop pass that started it.
      auto launch = [](eng::Ref<eng::GameObject> j, float delay) -> eng::Sequence {
        co_await eng::wait(delay);
        if (eng::GameObject* g = j.get()) eng::sendMessage(*g, fly_message::SetStart);
      };
      // The delays are 0, 4, 8 seconds and so on, all counted from this frame.
      startSequence(launch(jet, 4.f * float(i)));
    }
    activeFlag1 = true;
  }
}

}  // namespace game
