/*
 * Stores the cursor visibility and lock mode the game asks for and logs each request. Nothing here
 * touches a window; the values take effect when other code reads them back.
 */
#include "engine/services/cursor.h"

#include "engine/core/process.h"
#include "engine/services/call_log.h"

namespace eng {
namespace {

struct State {
  bool visible = true;
  CursorLockMode lock = CursorLockMode::None;
  CallLog calls;
};

State& state() { return processObject<State>(); }

}  // namespace

bool Cursor::visible() { return state().visible; }
void Cursor::setVisible(bool v) {
  state().visible = v;
  state().calls.add(v ? "setVisible true" : "setVisible false");
}
CursorLockMode Cursor::lockState() { return state().lock; }
void Cursor::setLockState(CursorLockMode m) {
  state().lock = m;
  // A value other than Locked or Confined is logged as "None", although the stored mode is the one
  // passed.
  const char* n = m == CursorLockMode::Locked ? "Locked" : m == CursorLockMode::Confined ? "Confined" : "None";
  state().calls.add(std::string("setLockState ") + n);
}
const std::vector<std::string>& Cursor::calls() { return state().calls.all(); }

}  // namespace eng
