/*
 * Shows a smoothed, coloured frame rate, with optional hardware and quality details, in a text
 * component. Initialisation builds the detail strings, and update handles the toggle, smooths the
 * frame time and rebuilds the text each frame while visible.
 */
#include "shell/easy_framerate_counter.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/services/quality_settings.h"
#include "engine/services/screen.h"
#include "engine/services/system_info.h"

namespace game {

ENG_REGISTER(EasyFramerateCounter);

namespace {
// Scene files name the toggle key as the bindings do ("F3").
const bool kKeyNames = [] {
  // Runs during static initialisation for its side effect; the returned bool merely gives the
  // constant a value.
  std::vector<std::pair<eng::Key, std::string>> names;
  for (int k = 0; k < int(eng::Key::Count); ++k) names.push_back({eng::Key(k), std::string(eng::keyName(eng::Key(k)))});
  eng::describeEnum<eng::Key>(std::move(names));
  return true;
}();
}  // namespace

void EasyFramerateCounter::start() { Initialisation(); }

void EasyFramerateCounter::Initialisation() {
  using eng::SystemInfo;
  pcSpecs = "CPU: " + SystemInfo::processorType() + " " + std::to_string(SystemInfo::processorCount()) + " cores \n" +
            "RAM: " + std::to_string(SystemInfo::systemMemorySize()) + " MB\n" +
            "GPU: " + SystemInfo::graphicsDeviceName() + " VRAM :" + std::to_string(SystemInfo::graphicsMemorySize());
  qualityLevels = eng::QualitySettings::names();
  qualitySettings = "Quality Settings: " + eng::QualitySettings::currentLevelName() + "\n" +
                    "Display: " + eng::Screen::currentResolutionText();
}

void EasyFramerateCounter::update() {
  const eng::Input& in = world().input();
  const bool toggled = (keyCode != eng::Key::None && in.getKeyUp(keyCode)) || in.getButtonUp("Diagnostics");
  if (toggled) {
    if (visible) {
      visible = false;
      // Cleared here because update returns early while hidden and would leave the last text
      // standing.
      if (FramerateCounterText) FramerateCounterText->text.clear();
    } else {
      visible = true;
      // Rebuilds the strings, so quality or display changes made while hidden show up.
      Initialisation();
    }
  }
  if (!visible) return;
  // Moves a tenth of the way to the latest frame time: from 0.020 s, a 0.030 s frame gives 0.021
  // s, shown as 47 FPS. Unscaled time keeps this independent of the time scale.
  deltaTime += (world().time().unscaledDeltaTime - deltaTime) * 0.1f;
  const int fps = deltaTime > 0 ? int(1.f / deltaTime) : 0;
  std::string s;
  if (PcSpecs) s = pcSpecs;
  if (QualitySpecs) s = s + "\n\n" + qualitySettings + "\n\n";
  const float f = float(fps);
  // Compares the truncated whole number, so 59.9 counts as 59 and is red against a target of 60;
  // yellow needs an exact match.
  const char* tag = f < targetFrameRate    ? "<color=#ff0000ff>"
                    : f == targetFrameRate ? "<color=#ffff00ff>"
                                           : "<color=#00ff00ff>";
  if (FramerateCounterText) FramerateCounterText->text = s + "FPS: " + tag + std::to_string(fps) + "</color>";
}

void EasyFramerateCounter::describe(eng::Describe<EasyFramerateCounter>& d) {
  d.field("PcSpecs", &EasyFramerateCounter::PcSpecs)
      .field("QualitySpecs", &EasyFramerateCounter::QualitySpecs)
      .field("visible", &EasyFramerateCounter::visible)
      .field("targetFrameRate", &EasyFramerateCounter::targetFrameRate)
      .field("keyCode", &EasyFramerateCounter::keyCode)
      .field("FramerateCounterText", &EasyFramerateCounter::FramerateCounterText)
      .method("Initialisation", &EasyFramerateCounter::Initialisation);
}

}  // namespace game
