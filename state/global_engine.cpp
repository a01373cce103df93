#include "state/global_engine.h"

#include "engine/core/process.h"

namespace game {

ENG_REGISTER(GlobalEngine);

namespace {
// The fields exist from the start of the process, so their reset is registered then too.
const bool resetRegistered = (eng::onProcessReset([] { GlobalEngine::resetClassFields(); }), true);
}  // namespace

void GlobalEngine::resetClassFields() {
  soundEnable = true;
  musicEnable = true;
  moreEnable = false;
  rateEnable = false;
  maxLevel = 0;
  currentScene = 0;
}

namespace {
template <class V>
void classField(eng::Describe<GlobalEngine>& d, const char* name, V& field) {
  d.property<V>(
      name, [&field](const GlobalEngine&) { return field; }, [&field](GlobalEngine&, const V& v) { field = v; });
}
}  // namespace

void GlobalEngine::describe(eng::Describe<GlobalEngine>& d) {
  classField(d, "soundEnable", soundEnable);
  classField(d, "musicEnable", musicEnable);
  classField(d, "moreEnable", moreEnable);
  classField(d, "rateEnable", rateEnable);
  classField(d, "maxLevel", maxLevel);
  classField(d, "currentScene", currentScene);
}

}  // namespace game
