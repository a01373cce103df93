/*
 * Turns button and HUD input into a selected index and a held trigger, then calls Shoot() on the
 * matching launcher. Every selection goes through SelectGun(), which checks the index and updates
 * the label. The call repeats each frame while Shooting is set, so any pacing between shots is up
 * to the launcher.
 */
#include "weapons/gun_shooter.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "weapons/weapon_launcher.h"

namespace game {

ENG_REGISTER(GunShooter);

namespace {
// Both tables and Guns share one index, so reordering one means reordering all three.
constexpr const char* kNames[5] = {"Heat Seeker Missile", "Minigun", "Storm Rocket", "Cannon", "Naparm Missile"};
constexpr const char* kButtons[5] = {"Gun1", "Gun2", "Gun3", "Gun4", "Gun5"};
}  // namespace

const char* GunShooter::weaponName(int i) { return i >= 0 && i < 5 ? kNames[i] : ""; }

void GunShooter::SelectGun(int i) {
  if (i < 0 || i > 4) return;
  CurrentGun = i;
  if (eng::GameObject* info = world().find("infotext"))
    if (eng::Text* t = info->get<eng::Text>()) t->text = kNames[i];
}

// The remainder wraps the last weapon to the first: (4 + 1) % 5 is 0.
void GunShooter::NextGun() { SelectGun((CurrentGun + 1) % 5); }

void GunShooter::SetTriggerState(bool fire) { Shooting = fire; }

void GunShooter::start() { SelectGun(CurrentGun < 0 || CurrentGun > 4 ? 0 : CurrentGun); }

// Without this, a trigger held at the moment of disabling would still fire after enabling.
void GunShooter::onDisable() { Shooting = false; }

void GunShooter::update() {
  eng::Input& in = world().input();
  for (int i = 0; i < 5; ++i)
    if (in.getButtonDown(kButtons[i])) SelectGun(i);
  if (in.getButtonDown("WeaponNext")) NextGun();
  // Release is handled before press, so a frame that reports both leaves the trigger held.
  if (in.getButtonUp("WeaponFire")) Shooting = false;
  if (in.getButtonDown("WeaponFire")) Shooting = true;
  if (!Shooting || CurrentGun < 0 || size_t(CurrentGun) >= Guns.size()) return;
  if (eng::GameObject* g = Guns[size_t(CurrentGun)].get())
    if (WeaponLauncher* l = g->get<WeaponLauncher>()) l->Shoot();
}

void GunShooter::describe(eng::Describe<GunShooter>& d) {
  d.field("Guns", &GunShooter::Guns)
      .field("CurrentGun", &GunShooter::CurrentGun)
      .field("Shooting", &GunShooter::Shooting)
      .field("CoolDown", &GunShooter::CoolDown)
      .method("SelectGun", &GunShooter::SelectGun)
      .method("NextGun", &GunShooter::NextGun)
      .method("SetTriggerState", &GunShooter::SetTriggerState);
}

}  // namespace game
