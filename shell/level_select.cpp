/*
 * Locks the buttons from the saved progress, then carries a chosen level into the gameplay scene.
 * PlayLevel records the choice and starts the LoadLevel sequence, which shares the load operation
 * with update through async; update only draws its progress, while the sequence decides when the
 * new scene may take over.
 */
#include "shell/level_select.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/services/ads.h"
#include "engine/services/application.h"
#include "state/game_manager.h"
#include "state/preferences.h"

namespace game {

ENG_REGISTER(LevelSelect);

void LevelSelect::start() {
  if (FillBar) FillBar->setValue(0);
  currentlevel = Preferences::Instance().Level();
  for (int k = 0; k < int(LevelButtons.size()); ++k) {
    eng::Button* b = LevelButtons[size_t(k)].get();
    // k counts from 0 and the saved level from 1, so a saved level of 3 leaves entries 0 to 2 open
    // and locks from entry 3 on.
    if (!b || k < currentlevel || !Locked) continue;
    b->interactable = false;
    // A locked level shows its lock mark, so it is told apart by shape as well as by shade.
    if (eng::Transform* lock = b->gameObject().transform().find("Lock")) lock->gameObject().setActive(true);
  }
}

void LevelSelect::update() {
  if (eng::Application::isMobilePlatform() && world().input().getKey(eng::Key::Escape))
    eng::SceneManager::of(world()).load(1);
  if (async && FillBar) {
    FillBar->setValue(async->progress());
    // Progress of 0.9 counts as loaded, the same limit LoadLevel waits for, so the bar is shown
    // full from there.
    if (async->progress() >= 0.9f) FillBar->setValue(1);
  }
}

void LevelSelect::PlayLevel(int i) {
  eng::Ads::hideBanner();
  eng::Ads::showInterstitial();
  GameManager& gm = GameManager::Instance();
  // The choice is stored before the load begins, so it is in place when the gameplay scene starts.
  gm.CurrentLevel = i;
  gm.SessionStatus = 1;
  if (Load_Screen) Load_Screen->setActive(true);
  startSequence(LoadLevel());
}

eng::Sequence LevelSelect::LoadLevel() {
  async = eng::SceneManager::of(world()).loadAsync(3);
  if (Load_Screen) Load_Screen->setActive(true);
  // The new scene waits until the full bar has been on screen for a frame.
  async->allowSceneActivation = false;
  // This copy shares ownership, so the sequence keeps following its own operation even if async is
  // later replaced.
  auto op = async;
  auto ready = [op] { return op->progress() >= 0.9f || op->isDone(); };
  co_await eng::until(ready);
  co_await eng::nextFrame();
  op->allowSceneActivation = true;
}

void LevelSelect::BackBtn() {
  eng::Ads::hideBanner();
  eng::Ads::showInterstitial();
  eng::SceneManager::of(world()).load(1);
}

void LevelSelect::GameQuit() { eng::Application::quit(); }

void LevelSelect::describe(eng::Describe<LevelSelect>& d) {
  d.field("Load_Screen", &LevelSelect::Load_Screen)
      .field("Locked", &LevelSelect::Locked)
      .field("LevelButtons", &LevelSelect::LevelButtons)
      .field("FillBar", &LevelSelect::FillBar)
      .field("currentlevel", &LevelSelect::currentlevel)
      .method("PlayLevel", &LevelSelect::PlayLevel)
      .method("BackBtn", &LevelSelect::BackBtn)
      .method("GameQuit", &LevelSelect::GameQuit);
}

}  // namespace game
