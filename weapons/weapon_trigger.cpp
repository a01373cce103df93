/*
 * Turns button edges into calls on a list of guns. The calls go by method name, so guns of
 * unrelated types can share a trigger; MissileCS registers both names. held_ remembers the last
 * state sent, which onDisable uses to release the guns.
 */
#include "weapons/weapon_trigger.h"

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace game {

ENG_REGISTER(WeaponTrigger);

void WeaponTrigger::SetTriggerState(bool fire) {
  held_ = fire;
  for (auto& g : guns)
    if (g) eng::callMethod(*g, "SetTriggerState", fire);
}

void WeaponTrigger::Reload() {
  for (auto& g : guns)
    if (g) eng::callMethod(*g, "Reload");
}

void WeaponTrigger::update() {
  eng::Input& in = world().input();
  // An empty button name turns polling off; SetTriggerState can still be called directly.
  if (!fireButton.empty()) {
    if (in.getButtonDown(fireButton)) SetTriggerState(true);
    // Checked after the press, so if both edges fall in one frame the guns end up released.
    if (in.getButtonUp(fireButton)) SetTriggerState(false);
  }
  if (!reloadButton.empty() && in.getButtonDown(reloadButton)) Reload();
}

void WeaponTrigger::onDisable() {
  // A form that leaves play (the swap) must not keep its guns firing.
  if (held_) SetTriggerState(false);
}

void WeaponTrigger::describe(eng::Describe<WeaponTrigger>& d) {
  d.field("fireButton", &WeaponTrigger::fireButton)
      .field("reloadButton", &WeaponTrigger::reloadButton)
      .field("guns", &WeaponTrigger::guns)
      .method("SetTriggerState", &WeaponTrigger::SetTriggerState)
      .method("Reload", &WeaponTrigger::Reload);
}

}  // namespace game
