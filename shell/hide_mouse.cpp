/*
 * Takes the mouse pointer away once, at start; nothing in this class restores it.
 */
#include "shell/hide_mouse.h"

#include "engine/services/cursor.h"

namespace game {

ENG_REGISTER(HideMouse);

void HideMouse::start() {
  eng::Cursor::setVisible(false);
  eng::Cursor::setLockState(eng::CursorLockMode::Locked);
}

void HideMouse::describe(eng::Describe<HideMouse>&) {}

}  // namespace game
