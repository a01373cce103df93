#include "game/process_state.h"

#include <utility>
#include <vector>

#include "state/game_manager.h"
#include "state/global_engine.h"
#include "state/level_manager.h"
#include "state/preferences.h"

namespace game {
namespace {

std::vector<std::pair<std::string, std::function<eng::Json()>>>& extraObjects() {
  static std::vector<std::pair<std::string, std::function<eng::Json()>>> v;
  return v;
}

}  // namespace

eng::Status setStartLevel(int level) {
  if (level < 1) return eng::Error{"expected a level number of 1 or more, got " + std::to_string(level)};
  GameManager::Instance().CurrentLevel = level;
  return {};
}

LevelState levelState(eng::World& world) {
  const GameManager& gm = GameManager::Instance();
  LevelState st{gm.CurrentLevel, gm.isLost() ? "Loose" : ""};
  if (const LevelManager* lm = world.findObjectOfType<LevelManager>()) {
    st.level = lm->current();
    if (lm->decided()) st.status = lm->won() ? "Won" : "Loose";
  }
  return st;
}

void addProcessObject(std::string name, std::function<eng::Json()> dump) {
  extraObjects().emplace_back(std::move(name), std::move(dump));
}

eng::Json processStateJson() {
  eng::WriteContext ctx;
  eng::Json out = eng::Json::object();
  out["GameManager"] = eng::writeFields(eng::recordType<GameManager>(), &GameManager::Instance(), ctx);
  out["Preferences"] = eng::writeFields(eng::recordType<Preferences>(), &Preferences::Instance(), ctx);
  // The class fields are statics; a detached GlobalEngine reads them through its properties.
  static GlobalEngine reader;
  if (const eng::TypeInfo* t = eng::Registry::find(typeid(GlobalEngine)))
    out["GlobalEngine"] = eng::writeFields(*t, &reader, ctx);
  for (auto& [name, dump] : extraObjects()) out[name] = dump();
  return out;
}

}  // namespace game
