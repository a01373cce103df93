/*
 * Carries the player's and main camera's poses and the level's progress across a scene rebuild as
 * one JSON value. The first half reads the old world into that value, and the second half writes
 * it into the new one. Objects are matched by their path of names, since the rebuild makes new
 * objects and pointers into the old scene mean nothing there. What has no match in the new scene
 * keeps the values it was rebuilt with.
 */
#include "game/live_state.h"

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/kit/ref_helpers.h"
#include "state/level_manager.h"

namespace game {

namespace {

// "Root/child/grandchild": the same place in the rebuilt scene.
std::string pathOf(const eng::Transform& t) {
  std::string path = t.gameObject().name;
  for (const eng::Transform* p = t.parent(); p; p = p->parent()) path = p->gameObject().name + "/" + path;
  return path;
}

// Splits off the first name for the roots and hands the rest to Transform::find:
// "Level/Robot/Hips" looks for a root "Level", then "Robot/Hips" below it. When several roots
// share the name, a failed lookup goes on to the next one. Null when nothing matches.
eng::Transform* findPath(eng::World& world, const std::string& path) {
  const size_t slash = path.find('/');
  const std::string root = path.substr(0, slash);
  for (eng::GameObject* go : world.roots())
    if (go->name == root) {
      if (slash == std::string::npos) return &go->transform();
      if (eng::Transform* t = go->transform().find(path.substr(slash + 1))) return t;
    }
  return nullptr;
}

eng::Json pose(const eng::Transform& t) {
  const eng::Vec3 p = t.position();
  const eng::Quat q = t.rotation();
  // The quaternion is stored w first, and setPose reads it back in that order; change both
  // together.
  return {{"path", pathOf(t)}, {"position", {p.x, p.y, p.z}}, {"rotation", {q.w, q.x, q.y, q.z}}};
}

void setPose(eng::World& world, const eng::Json& j) {
  eng::Transform* t = findPath(world, j.value("path", ""));
  // An object that is gone or inactive in the new scene is left as it is.
  if (!t || !t->gameObject().activeInHierarchy()) return;
  const auto& p = j["position"];
  const auto& q = j["rotation"];
  t->setPosition({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
  t->setRotation(eng::Quat(q[0].get<float>(), q[1].get<float>(), q[2].get<float>(), q[3].get<float>()));
}

}  // namespace

eng::Json keepLiveState(eng::World& world) {
  eng::Json kept = eng::Json::object();
  kept["timeScale"] = world.time().timeScale;
  kept["audioPaused"] = eng::Audio::isPaused();
  eng::Json poses = eng::Json::array();
  for (const char* tag : {"Player", "MainCamera"})
    if (eng::GameObject* go = world.findWithTag(tag)) poses.push_back(pose(go->transform()));
  kept["poses"] = poses;
  if (LevelManager* lm = world.findObjectOfType<LevelManager>()) {
    // A level without an instruction panel counts as closed, so restoring does not wait on a panel
    // that does not exist.
    eng::GameObject* panel = lm->Game_Elements.Instruction_Panel.get();
    kept["level"] = {{"LevelTime", lm->LevelTime},
                     {"Objectives", lm->Objectives},
                     {"panelClosed", !panel || !panel->activeSelf()}};
  }
  return kept;
}

void restoreLiveState(eng::World& world, const eng::Json& kept) {
  if (!kept.is_object()) return;
  if (LevelManager* lm = world.findObjectOfType<LevelManager>(); lm && kept.contains("level")) {
    const eng::Json& l = kept["level"];
    lm->LevelTime = l.value("LevelTime", lm->LevelTime);
    lm->Objectives = l.value("Objectives", lm->Objectives);
    // The mission was read already: the rebuilt level goes on without showing it again.
    if (l.value("panelClosed", false)) {
      // Time scale and audio pause are given back only here. If the panel was still open, the
      // rebuilt level's own values stay.
      eng::setActive(lm->Game_Elements.Instruction_Panel, false);
      world.time().timeScale = kept.value("timeScale", 1.f);
      eng::Audio::setPaused(kept.value("audioPaused", false));
    }
  }
  // Poses do not depend on a LevelManager, so they are restored even when the level part was
  // skipped.
  for (const eng::Json& p : kept.value("poses", eng::Json::array())) setPose(world, p);
}

}  // namespace game
