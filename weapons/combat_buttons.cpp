/*
 * Relays HUD button presses to the weapons found in the world at that moment, and shows or hides
 * three of the buttons to match them. No weapon reference is kept between calls, so a swapped form
 * needs no rewiring. Presses act at once, while visibility is refreshed only periodically.
 */
#include "weapons/combat_buttons.h"

#include "engine/core/world.h"
#include "weapons/gun_shooter.h"
#include "weapons/weapon_trigger.h"

namespace game {

ENG_REGISTER(CombatButtons);

// Press and release take the same route, differing only in `down`. Triggers are matched by their
// fireButton name.
void CombatButtons::fire(const char* button, bool down) {
  for (WeaponTrigger* t : world().findObjectsOfType<WeaponTrigger>())
    if (t->fireButton == button) t->SetTriggerState(down);
  // The robot's selector has no button name to match here, so it answers to "WeaponFire" alone.
  // The string_view makes this a comparison of characters, not of pointers.
  if (std::string_view(button) == "WeaponFire")
    for (GunShooter* g : world().findObjectsOfType<GunShooter>()) g->SetTriggerState(down);
}

void CombatButtons::Reload() {
  for (WeaponTrigger* t : world().findObjectsOfType<WeaponTrigger>()) t->Reload();
}

void CombatButtons::NextWeapon() {
  for (GunShooter* g : world().findObjectsOfType<GunShooter>()) g->NextGun();
}

void CombatButtons::update() {
  // The forms swap a few times a level; a half-second look keeps the scan off every frame.
  if (world().time().frameCount % 30 != 0) return;
  bool missile = false, reload = false;
  for (WeaponTrigger* t : world().findObjectsOfType<WeaponTrigger>()) {
    missile = missile || t->fireButton == "WeaponMissile";
    // One trigger with a reload button name is enough to show the reload button.
    reload = reload || !t->reloadButton.empty();
  }
  const bool selector = world().findObjectOfType<GunShooter>() != nullptr;
  auto show = [](const eng::Ref<eng::GameObject>& go, bool on) {
    // An unset button is skipped, and setActive is called only when the state really changes.
    if (go && go->activeSelf() != on) go->setActive(on);
  };
  show(missileButton, missile);
  show(reloadButton, reload);
  show(weaponButton, selector);
}

void CombatButtons::describe(eng::Describe<CombatButtons>& d) {
  d.field("missileButton", &CombatButtons::missileButton)
      .field("weaponButton", &CombatButtons::weaponButton)
      .field("reloadButton", &CombatButtons::reloadButton)
      .method("FireDown", &CombatButtons::FireDown)
      .method("FireUp", &CombatButtons::FireUp)
      .method("MissileDown", &CombatButtons::MissileDown)
      .method("MissileUp", &CombatButtons::MissileUp)
      .method("Reload", &CombatButtons::Reload)
      .method("NextWeapon", &CombatButtons::NextWeapon);
}

}  // namespace game
