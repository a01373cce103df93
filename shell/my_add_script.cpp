/*
 * Forwards button presses to the ad service after a two-step start-up: awake settles consent, and
 * start initialises the service only if consent is then present. That order has to stay, since
 * start reads what awake wrote.
 */
#include "shell/my_add_script.h"

#include "engine/core/log.h"
#include "engine/services/ads.h"

namespace game {

ENG_REGISTER(MyAddScript);

void MyAddScript::awake() {
  // Consent that is already present is left as it is.
  if (!eng::Ads::hasConsent()) eng::Ads::setConsent(true);
}

void MyAddScript::start() {
  if (eng::Ads::hasConsent()) eng::Ads::initialize();
}

void MyAddScript::ShowBanner() {
  eng::Ads::showBanner(eng::BannerPosition::Bottom, eng::BannerSize::AdaptiveFullWidth);
}
void MyAddScript::HideBanner() { eng::Ads::hideBanner(); }
void MyAddScript::ShowInterstitial() { eng::Ads::showInterstitial(); }

void MyAddScript::ShowRewardedVideo() {
  // The callback may come after this screen is gone; the handle then reads null.
  eng::Ref<MyAddScript> self(this);
  // The handle is captured by value, so it outlives this call and can be tested when the result
  // arrives.
  eng::Ads::showRewardedVideo([self](bool completed) {
    if (self) self->CompleteMethod(completed);
  });
}

void MyAddScript::CompleteMethod(bool completed) {
  // A video that was not completed arrives as false and leaves no trace.
  if (completed) eng::log("Reward Given");
}

void MyAddScript::describe(eng::Describe<MyAddScript>& d) {
  d.method("ShowBanner", &MyAddScript::ShowBanner)
      .method("HideBanner", &MyAddScript::HideBanner)
      .method("ShowInterstitial", &MyAddScript::ShowInterstitial)
      .method("ShowRewardedVideo", &MyAddScript::ShowRewardedVideo)
      .method("CompleteMethod", &MyAddScript::CompleteMethod);
}

}  // namespace game
