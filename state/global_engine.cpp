/*
 * Exposes the one set of class fields to reflection in two ways: as a record of its own, and as
 * properties of each GlobalEngine component. Setting such a property on any component changes the
 * value for the whole process.
 */
#include "state/global_engine.h"

namespace game {

ENG_REGISTER(GlobalEngine);

void GlobalEngine::ClassFields::describe(eng::Describe<ClassFields>& d) {
  d.field("soundEnable", &ClassFields::soundEnable)
      .field("musicEnable", &ClassFields::musicEnable)
      .field("moreEnable", &ClassFields::moreEnable)
      .field("rateEnable", &ClassFields::rateEnable)
      .field("maxLevel", &ClassFields::maxLevel)
      .field("currentScene", &ClassFields::currentScene);
}

namespace {
// Both accessors ignore the instance they are given and go to the shared storage. They capture the
// member pointer by value, so they stay valid after this call returns.
template <class V>
void classField(eng::Describe<GlobalEngine>& d, const char* name, V GlobalEngine::ClassFields::*field) {
  d.property<V>(
      name, [field](const GlobalEngine&) { return GlobalEngine::classFields().*field; },
      [field](GlobalEngine&, const V& v) { GlobalEngine::classFields().*field = v; });
}
}  // namespace

void GlobalEngine::describe(eng::Describe<GlobalEngine>& d) {
  using F = ClassFields;
  classField(d, "soundEnable", &F::soundEnable);
  classField(d, "musicEnable", &F::musicEnable);
  classField(d, "moreEnable", &F::moreEnable);
  classField(d, "rateEnable", &F::rateEnable);
  classField(d, "maxLevel", &F::maxLevel);
  classField(d, "currentScene", &F::currentScene);
}

}  // namespace game
