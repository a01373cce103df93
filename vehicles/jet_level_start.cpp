#include "vehicles/jet_level_start.h"

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "state/level_manager.h"
#include "vehicles/player_control.h"

namespace game {

ENG_REGISTER(JetLevelStart);

void JetLevelStart::describe(eng::Describe<JetLevelStart>& d) {
  d.field("jet", &JetLevelStart::jet)
      .field("jetCamera", &JetLevelStart::jetCamera)
      .field("cameraDistance", &JetLevelStart::cameraDistance)
      .field("cameraHeight", &JetLevelStart::cameraHeight)
      .field("hideObjects", &JetLevelStart::hideObjects)
      .field("showObjects", &JetLevelStart::showObjects)
      .field("disableBehaviours", &JetLevelStart::disableBehaviours);
}

namespace {
void hide(const eng::Ref<eng::GameObject>& go) {
  if (go) go->setActive(false);
}
}  // namespace

void JetLevelStart::awake() {
  // The ground forms and their camera go before the rest of the level wakes, so that what
  // looks for the player or the main camera at creation finds the jet's.
  if (LevelManager* lm = world().findObjectOfType<LevelManager>()) hide(lm->PlayerMain);
}

void JetLevelStart::start() {
  if (LevelManager* lm = world().findObjectOfType<LevelManager>()) {
    hide(lm->PlayerMain);
    hide(lm->Car);
    hide(lm->CarCamera);
    hide(lm->CarButtons);
    hide(lm->swapBtn);
    int n = lm->current();
    if (eng::GameObject* j = jet.get(); j && n >= 1 && n <= int(lm->Levels.size()))
      if (eng::Transform* spawn = lm->Levels[size_t(n - 1)].SpawnPoint.get()) {
        j->transform().setPosition(spawn->position());
        j->transform().setRotation(spawn->rotation());
        if (auto* rb = j->get<eng::Rigidbody>()) {
          rb->setPosition(spawn->position());
          rb->setRotation(spawn->rotation());
          rb->setVelocity(eng::Vec3(0));
        }
        // The attitude model holds the attitude it took at creation; the spawn
        // point's counts.
        if (auto* pc = j->get<PlayerControl>()) pc->euler = spawn->eulerAngles();
      }
  }
  for (auto& go : hideObjects) hide(go);
  for (auto& go : showObjects)
    if (go) go->setActive(true);
  // The ground forms' ammunition lines and fire buttons would look for their launchers every
  // frame of a flying level.
  for (auto& b : disableBehaviours)
    if (b) b->setEnabled(false);
  if (eng::GameObject* j = jet.get())
    if (eng::GameObject* cam = jetCamera.get()) {
      eng::Transform& jt = j->transform();
      cam->transform().setPosition(jt.position() - jt.forward() * cameraDistance + eng::Vec3(0, cameraHeight, 0));
      cam->transform().lookAt(jt.position() + jt.forward() * 10.f);
    }
}

}  // namespace game
