/*
 * Keeps the display's size, refresh rate, dpi and orientation in one process-wide State object
 * that the static accessors read. The two setters change it and then append a line to its call
 * log, which calls() returns, so the log keeps the order in which requests came in.
 */
#include "engine/services/screen.h"

#include "engine/core/process.h"
#include "engine/core/reflect_json.h"
#include "engine/services/call_log.h"

namespace eng {
namespace {

struct State {
  Resolution res;
  float dpi = 96;
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
  CallLog calls;

  static constexpr const char* kProcessName = "Screen";
  Json processDump() const { return {{"width", res.width}, {"height", res.height}}; }
};

State& state() { return processObject<State>(); }

const char* orientationName(ScreenOrientation o) {
  switch (o) {
    case ScreenOrientation::Portrait:
      return "Portrait";
    case ScreenOrientation::PortraitUpsideDown:
      return "PortraitUpsideDown";
    case ScreenOrientation::LandscapeLeft:
      return "LandscapeLeft";
    case ScreenOrientation::LandscapeRight:
      return "LandscapeRight";
    case ScreenOrientation::AutoRotation:
      return "AutoRotation";
  }
  // Reached only when the value matches no enumerator, such as an integer cast to the type; the
  // log then shows "setOrientation ?".
  return "?";
}

}  // namespace

std::string Resolution::text() const {
  return std::to_string(width) + " x " + std::to_string(height) + " @ " + std::to_string(refreshRate) + "Hz";
}

int Screen::width() { return state().res.width; }
int Screen::height() { return state().res.height; }
float Screen::dpi() { return state().dpi; }
Resolution Screen::currentResolution() { return state().res; }

void Screen::set(int width, int height, int refreshRate, float dpi) {
  // A minimised window reports 0 x 0; keep at least one pixel so layouts never divide by zero.
  state().res = {width < 1 ? 1 : width, height < 1 ? 1 : height, refreshRate < 1 ? 60 : refreshRate};
  // A NaN dpi also becomes 96, since NaN > 0 is false.
  state().dpi = dpi > 0 ? dpi : 96;
  // Logs the stored mode, not the arguments: set(0, 0, 0) records "set 1 x 1 @ 60Hz".
  state().calls.add("set " + state().res.text());
}

ScreenOrientation Screen::orientation() { return state().orientation; }
void Screen::setOrientation(ScreenOrientation o) {
  state().orientation = o;
  state().calls.add(std::string("setOrientation ") + orientationName(o));
}

const std::vector<std::string>& Screen::calls() { return state().calls.all(); }

}  // namespace eng
