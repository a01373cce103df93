/*
 * Builds the three text lines afresh from the jet's two launchers on each GUI pass and draws them
 * right-aligned in one dark box. The line methods hold no state and give an empty string when the
 * jet or launcher is missing, so a row goes blank while the others keep their places. The
 * per-frame update deals only with the touch controller on the same object.
 */
#include "vehicles/jet_hud.h"

#include "engine/core/world.h"
#include "engine/kit/touch_controller.h"
#include "engine/services/screen.h"
#include "engine/ui/gui.h"
#include "state/level_manager.h"
#include "vehicles/player_control.h"
#include "weapons/ammo_display.h"
#include "weapons/weapon_launcher.h"

namespace game {

ENG_REGISTER(JetHud);

void JetHud::describe(eng::Describe<JetHud>& d) { d.field("jet", &JetHud::jet); }

std::string JetHud::gunLine() const {
  const PlayerControl* pc = jet.get();
  const WeaponLauncher* w = pc ? pc->b_WeaponLauncher.get() : nullptr;
  if (!w) return "";
  if (w->InfinityAmmo) return "GUN";
  return AmmoDisplay::line("GUN", w->Ammo, w->AmmoMax, w->Reloading);
}

std::string JetHud::missileLine() const {
  const PlayerControl* pc = jet.get();
  const WeaponLauncher* w = pc ? pc->m_WeaponLauncher.get() : nullptr;
  if (!w) return "";
  return AmmoDisplay::line("MSL", w->Ammo, w->AmmoMax, w->Reloading);
}

std::string JetHud::lockLine() const {
  const PlayerControl* pc = jet.get();
  const WeaponLauncher* w = pc ? pc->m_WeaponLauncher.get() : nullptr;
  if (!w || !w->Seeker) return "";
  return w->target ? "LOCKED" : "NO LOCK";
}

void JetHud::start() { levels = world().findObjectOfType<LevelManager>(); }

void JetHud::update() {
  const LevelManager* lm = levels.get();
  // While the jet exists, only a decided level gets past this; with no level manager found, only
  // the loss of the jet does.
  if (jet && !(lm && lm->decided())) return;
  if (auto* touch = gameObject().get<eng::TouchController>(); touch && touch->enabled()) touch->setEnabled(false);
}

void JetHud::onGUI() {
  if (!jet || world().time().timeScale == 0) return;
  eng::Gui& gui = eng::Gui::of(world());
  const float w = float(eng::Screen::width()), h = float(eng::Screen::height());
  // A 1080 pixel high screen gives size 36; small screens stay at 14.
  const int size = std::max(14, int(h / 30));
  // Above the fire zones at the right edge, clear of the crosshair.
  eng::Rect box{w * 0.70f, h * 0.50f, w * 0.28f, h * 0.14f};
  gui.drawRect(box, {0.08f, 0.1f, 0.13f, 0.6f});
  float line = box.height / 3;
  gui.label({box.x + 10, box.y, box.width - 20, line}, gunLine(), size, eng::TextAnchor::MiddleRight);
  gui.label({box.x + 10, box.y + line, box.width - 20, line}, missileLine(), size, eng::TextAnchor::MiddleRight);
  const std::string lock = lockLine();
  // Compares with the exact word lockLine() returns, so both must change together or the orange is
  // lost.
  gui.color = lock == "LOCKED" ? eng::Color{1.f, 0.54f, 0.14f, 1} : eng::Color{0.8f, 0.85f, 0.9f, 1};
  gui.label({box.x + 10, box.y + 2 * line, box.width - 20, line}, lock, size, eng::TextAnchor::MiddleRight);
  // The Gui object is shared through the world, so the tint must not stay on it.
  gui.color = {1, 1, 1, 1};
}

}  // namespace game
