/*
 * Prepares the application for menu use at start, then answers the buttons, each handler working
 * on its own without shared state. Scenes are chosen by number here, so the numbers must match the
 * order in which the scenes are registered.
 */
#include "shell/main_menu.h"

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/ads.h"
#include "engine/services/application.h"
#include "engine/services/browser.h"
#include "state/game_settings.h"

namespace game {

ENG_REGISTER(MainMenu);

void MainMenu::start() {
  eng::Ads::showBanner(eng::BannerPosition::Top, eng::BannerSize::AdaptiveFullWidth);
  eng::Application::setTargetFrameRate(60);
  world().time().timeScale = 1;
  eng::Audio::setPaused(false);
}

void MainMenu::update() {
  // The key is read only on mobile platforms, and a menu with no dialog assigned ignores it.
  if (eng::Application::isMobilePlatform() && world().input().getKey(eng::Key::Escape) && ExitDialog)
    ExitDialog->setActive(true);
}

void MainMenu::PlayBtn() {
  // The interstitial is requested first, but the scene load follows at once without waiting for a
  // result.
  eng::Ads::showInterstitial();
  eng::SceneManager::of(world()).load(2);
}

void MainMenu::Exit() { eng::Application::quit(); }

void MainMenu::MoreFunBtn() { eng::Browser::openURL(GameSettings::get().developerPage); }

void MainMenu::OnShowLeaderBoard() {}

void MainMenu::describe(eng::Describe<MainMenu>& d) {
  d.field("ExitDialog", &MainMenu::ExitDialog)
      .method("PlayBtn", &MainMenu::PlayBtn)
      .method("Exit", &MainMenu::Exit)
      .method("MoreFunBtn", &MainMenu::MoreFunBtn)
      .method("OnShowLeaderBoard", &MainMenu::OnShowLeaderBoard);
}

}  // namespace game
