/*
 * Runs the start-up screen in three steps: awake settles the consent flag, start reads that flag
 * before it initializes the ad service and asks for the banner, and update polls two buttons each
 * frame. Every way out goes through LoadMenuScene.
 */
#include "shell/tapto_play_script.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/ads.h"

namespace game {

ENG_REGISTER(TaptoPlayScript);

void TaptoPlayScript::awake() {
  if (!eng::Ads::hasConsent()) eng::Ads::setConsent(true);
}

void TaptoPlayScript::start() {
  if (eng::Ads::hasConsent()) eng::Ads::initialize();
  eng::Ads::showBanner(eng::BannerPosition::Top, eng::BannerSize::AdaptiveFullWidth);
}

void TaptoPlayScript::update() {
  // Keyboard and gamepad players have no pointer to tap with.
  const eng::Input& in = world().input();
  if (in.getButtonDown("Submit") || in.getButtonDown("Jump")) LoadMenuScene();
}

void TaptoPlayScript::LoadMenuScene() { eng::SceneManager::of(world()).load(1); }

void TaptoPlayScript::describe(eng::Describe<TaptoPlayScript>& d) {
  // Registered by name so that scene data can bind a button to it.
  d.method("LoadMenuScene", &TaptoPlayScript::LoadMenuScene);
}

}  // namespace game
