/*
 * Exercises the ad service, which queues cards and answers through callbacks. Replies come from a
 * pump update, not from inside the show call. Headless cards finish at the next update, while
 * windowed ones stay up, one at a time, until they are closed or their time runs out. Without
 * initialisation a request is still answered, but a rewarded video gives no reward.
 */
#include "engine/services/ads.h"

#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/services/application.h"
#include "engine/services/player_prefs.h"
#include "engine/services/service_pump.h"
#include "tests/engine/services/save_folder_fixture.h"

namespace {

using Ads = eng::test::SaveFolderWorld;

TEST_F(Ads, ConsentIsStoredOnceGiven) {
  EXPECT_FALSE(eng::Ads::hasConsent());
  EXPECT_FALSE(eng::Ads::consentGranted());
  eng::Ads::setConsent(true);
  EXPECT_TRUE(eng::Ads::hasConsent());
  EXPECT_TRUE(eng::Ads::consentGranted());
  // A refusal is an answer too: hasConsent tells whether one was given, consentGranted what it
  // was.
  eng::Ads::setConsent(false);
  EXPECT_TRUE(eng::Ads::hasConsent());
  EXPECT_FALSE(eng::Ads::consentGranted());
  EXPECT_FALSE(eng::PlayerPrefs::hasUnsavedChanges()) << "the answer is saved at once";
  eng::resetProcess();
  EXPECT_TRUE(eng::Ads::hasConsent()) << "the answer survives a restart";
  EXPECT_FALSE(eng::Ads::consentGranted());
}

TEST_F(Ads, BannerShowsOnlyOnceInitialised) {
  eng::Ads::showBanner(eng::BannerPosition::Top, eng::BannerSize::AdaptiveFullWidth);
  EXPECT_FALSE(eng::Ads::bannerVisible());
  eng::Ads::initialize();
  eng::Ads::showBanner(eng::BannerPosition::Bottom, eng::BannerSize::AdaptiveFullWidth);
  EXPECT_TRUE(eng::Ads::bannerVisible());
  EXPECT_EQ(eng::Ads::bannerPosition(), eng::BannerPosition::Bottom);
  eng::Ads::hideBanner();
  EXPECT_FALSE(eng::Ads::bannerVisible());
  // The banner request made before initialize had no effect, yet it is in the list.
  EXPECT_EQ(eng::Ads::calls(), (std::vector<std::string>{"showBanner Top AdaptiveFullWidth", "initialize",
                                                         "showBanner Bottom AdaptiveFullWidth", "hideBanner"}));
}

TEST_F(Ads, HeadlessCardsCompleteOnTheNextUpdate) {
  eng::Ads::initialize();
  int closed = 0;
  std::vector<bool> rewards;
  eng::Ads::showInterstitial([&] { ++closed; });
  eng::Ads::showRewardedVideo([&](bool done) { rewards.push_back(done); });
  eng::Ads::showInterstitial();  // no callback at all
  EXPECT_EQ(closed, 0) << "callbacks come on the main loop, not inside the call";
  eng::ServicePump::update(1 / 60.f);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(rewards, std::vector<bool>{true});
  EXPECT_EQ(eng::Ads::showing(), eng::AdKind::None);
  // A further update must not repeat a callback that has already run.
  eng::ServicePump::update(1 / 60.f);
  EXPECT_EQ(closed, 1);
}

TEST_F(Ads, UninitialisedServiceStillAnswers) {
  int closed = 0;
  std::vector<bool> rewards;
  eng::Ads::showInterstitial([&] { ++closed; });
  eng::Ads::showRewardedVideo([&](bool done) { rewards.push_back(done); });
  eng::ServicePump::update(0.1f);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(rewards, std::vector<bool>{false});
}

TEST_F(Ads, WindowedCardsCloseOnClickOrAfterTheirTime) {
  eng::Application::setHeadless(false);
  eng::Ads::initialize();
  std::vector<bool> rewards;
  eng::Ads::showRewardedVideo([&](bool done) { rewards.push_back(done); });
  eng::Ads::showRewardedVideo([&](bool done) { rewards.push_back(done); });
  eng::ServicePump::update(0.1f);
  EXPECT_EQ(eng::Ads::showing(), eng::AdKind::RewardedVideo);
  eng::Ads::closeShowing();  // closed early: no reward
  eng::ServicePump::update(0.1f);
  EXPECT_EQ(rewards, std::vector<bool>{false});
  EXPECT_EQ(eng::Ads::showing(), eng::AdKind::RewardedVideo) << "the second card follows";
  // Sixty updates of 0.1 s give the second card up to 6 seconds to run out by itself, and the loop
  // ends as soon as its answer arrives.
  for (int i = 0; i < 60 && rewards.size() < 2; ++i) eng::ServicePump::update(0.1f);
  EXPECT_EQ(rewards, (std::vector<bool>{false, true}));

  int closed = 0;
  eng::Ads::showInterstitial([&] { ++closed; });
  eng::ServicePump::update(0.1f);
  // Whether or not the first 0.1 s counts towards the card's time, at most kInterstitialSeconds -
  // 0.4 has passed here, and the next half second reaches the full time.
  eng::ServicePump::update(eng::Ads::kInterstitialSeconds - 0.5f);
  EXPECT_EQ(closed, 0);
  eng::ServicePump::update(0.5f);
  EXPECT_EQ(closed, 1);
}

// Calls the service from inside a frame, once: asked is set before the request, so later updates
// return at once.
struct ShowsInterstitialOnce : eng::Behaviour {
  int* closed = nullptr;
  bool asked = false;
  void update() override {
    if (asked) return;
    asked = true;
    // Copies the pointer instead of capturing this, so the callback does not need the component to
    // be alive, only the counter.
    eng::Ads::showInterstitial([c = closed] { ++*c; });
  }
};

TEST_F(Ads, ACallDuringAFrameAttachesThePumpToThatWorld) {
  eng::Ads::initialize();
  int closed = 0;
  // The counter must be set before the first step, because update hands the pointer on.
  makeWith<ShowsInterstitialOnce>("AdButton").closed = &closed;
  step();
  EXPECT_EQ(closed, 0);
  EXPECT_NE(world.findModule<eng::ServicePump>(), nullptr);
  // Nothing here calls ServicePump::update; the world's own step delivers the reply one frame
  // after the request.
  step();
  EXPECT_EQ(closed, 1);
}

}  // namespace
