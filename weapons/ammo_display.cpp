/*
 * Polls the weapons in play and turns their counts into HUD text. Each update first refreshes the
 * cached weapon references, then builds three lines that start empty, and last writes them to the
 * texts. A line whose weapon is not in play therefore goes blank without separate clearing.
 */
#include "weapons/ammo_display.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace game {

ENG_REGISTER(AmmoDisplay);

namespace {
void put(const eng::Ref<eng::Text>& t, const std::string& s) {
  if (t && t->text != s) t->text = s;
}
bool inPlay(const eng::Component* c) { return c && c->isActiveAndEnabled(); }
}  // namespace

// Reloading wins over the count, and a negative count shows as zero: -1 of 30 under "AMMO" reads
// "AMMO  0/30".
std::string AmmoDisplay::line(const char* label, int n, int max, bool reloading) {
  if (reloading) return std::string(label) + "  RELOAD";
  return std::string(label) + "  " + std::to_string(n < 0 ? 0 : n) + "/" + std::to_string(max);
}

void AmmoDisplay::update() {
  // The forms' rigs are prefab instances the HUD cannot point into: the ones in play are found.
  eng::World& w = world();
  // The scan runs on every thirtieth frame, or on every frame while all three references are
  // empty, so a form swap can take up to 30 frames to show.
  const bool look = w.time().frameCount % 30 == 0 || (!robotGuns && !excavatorGun && !excavatorRack);
  // A weapon still in play is kept; otherwise the search result replaces it, even when nothing was
  // found.
  if (look && !inPlay(robotGuns.get())) robotGuns = w.findObjectOfType<GunShooter>();
  if (look && !inPlay(excavatorGun.get())) excavatorGun = w.findObjectOfType<BulletCS>();
  if (look && !inPlay(excavatorRack.get())) excavatorRack = w.findObjectOfType<MissileCS>();
  // The guided launcher is picked out of the robot's guns by object name, and looked for again
  // while the cached one is not in play.
  if (GunShooter* gs = robotGuns.get(); gs && (!guidedLauncher || !inPlay(guidedLauncher.get())))
    for (auto& gun : gs->Guns)
      if (gun && gun->name == "GuideMissile") guidedLauncher = gun->get<WeaponLauncher>();
  std::string b, m, g;
  if (GunShooter* gs = robotGuns.get(); inPlay(gs)) {
    const int i = gs->CurrentGun;
    // The sign is tested before the cast, since a negative index would turn into a huge size_t.
    WeaponLauncher* l = i >= 0 && size_t(i) < gs->Guns.size() && gs->Guns[size_t(i)]
                            ? gs->Guns[size_t(i)]->get<WeaponLauncher>()
                            : nullptr;
    // A selected guided launcher leaves this line blank, as its rounds are shown on the "SEEKER"
    // line.
    if (l && l != guidedLauncher.get()) b = line("AMMO", l->Ammo, l->AmmoMax, l->Reloading);
    if (WeaponLauncher* gl = guidedLauncher.get())
      g = line("SEEKER", gl->Ammo, gl->AmmoMax, gl->Reloading) + (i == 0 ? "  <" : "");
  }
  // These guns pass an empty magazine as the reloading flag, so zero rounds read "BULLETS
  // RELOAD".
  if (BulletCS* gun = excavatorGun.get(); inPlay(gun))
    b = line("BULLETS", gun->bulletCount, gun->bulletCapacity, gun->bulletCount <= 0);
  if (MissileCS* rack = excavatorRack.get(); inPlay(rack))
    m = line("MISSILES", rack->bulletCount, rack->bulletCapacity, rack->bulletCount <= 0);
  if (eng::GameObject* info = infoText.get()) {
    const bool robot = inPlay(robotGuns.get());
    if (info->activeSelf() != robot) info->setActive(robot);
    // robotGuns is dereferenced only after robot has proved it non-null, so the order of these
    // tests matters.
    if (eng::Text* t = info->get<eng::Text>(); t && robot && t->text != GunShooter::weaponName(robotGuns->CurrentGun))
      t->text = GunShooter::weaponName(robotGuns->CurrentGun);
  }
  put(bulletText, b);
  put(missileText, m);
  put(guideText, g);
}

void AmmoDisplay::describe(eng::Describe<AmmoDisplay>& d) {
  d.field("infoText", &AmmoDisplay::infoText)
      .field("bulletText", &AmmoDisplay::bulletText)
      .field("missileText", &AmmoDisplay::missileText)
      .field("guideText", &AmmoDisplay::guideText)
      .field("robotGuns", &AmmoDisplay::robotGuns)
      .field("excavatorGun", &AmmoDisplay::excavatorGun)
      .field("excavatorRack", &AmmoDisplay::excavatorRack)
      .field("guidedLauncher", &AmmoDisplay::guidedLauncher);
}

}  // namespace game
