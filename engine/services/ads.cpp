#include "engine/services/ads.h"

#include <deque>
#include <optional>

#include "engine/core/process.h"
#include "engine/services/application.h"
#include "engine/services/call_log.h"
#include "engine/services/player_prefs.h"
#include "engine/services/service_pump.h"

namespace eng {
namespace {

constexpr const char* kConsentKey = "AdsUserConsent";

// The consent answer lives in the preferences store (1 granted, 0 refused) and is saved at
// once: it is the user's decision and must survive a crash.
std::optional<int> loadConsent() {
  if (!PlayerPrefs::hasKey(kConsentKey)) return std::nullopt;
  return PlayerPrefs::getInt(kConsentKey, 0);
}
void storeConsent(int v) {
  PlayerPrefs::setInt(kConsentKey, v);
  (void)PlayerPrefs::save();  // a failure is logged by the store and retried at exit
}

struct Card {
  AdKind kind = AdKind::None;
  std::function<void()> closed;
  std::function<void(bool)> rewarded;
};

struct State {
  bool initialized = false;
  bool banner = false;
  BannerPosition position = BannerPosition::Bottom;
  BannerSize size = BannerSize::AdaptiveFullWidth;
  std::deque<Card> queue;  // front is on screen when `active`
  bool active = false;
  float remaining = 0;
  std::vector<std::function<void()>> deliveries;  // callbacks for the next update
  CallLog calls;
};

State& state() { return processObject<State>(); }

const char* positionName(BannerPosition p) {
  switch (p) {
    case BannerPosition::Top:
      return "Top";
    case BannerPosition::Bottom:
      return "Bottom";
    case BannerPosition::TopLeft:
      return "TopLeft";
    case BannerPosition::TopRight:
      return "TopRight";
    case BannerPosition::BottomLeft:
      return "BottomLeft";
    case BannerPosition::BottomRight:
      return "BottomRight";
    case BannerPosition::Center:
      return "Center";
  }
  return "?";
}

const char* sizeName(BannerSize s) {
  switch (s) {
    case BannerSize::Banner:
      return "Banner";
    case BannerSize::LargeBanner:
      return "LargeBanner";
    case BannerSize::MediumRectangle:
      return "MediumRectangle";
    case BannerSize::FullBanner:
      return "FullBanner";
    case BannerSize::Leaderboard:
      return "Leaderboard";
    case BannerSize::AdaptiveFullWidth:
      return "AdaptiveFullWidth";
  }
  return "?";
}

// Hands the card's callback to the next update, with the outcome.
void finish(Card card, bool watched) {
  auto& s = state();
  if (card.closed) s.deliveries.push_back(std::move(card.closed));
  if (card.rewarded) s.deliveries.push_back([cb = std::move(card.rewarded), watched] { cb(watched); });
}

void enqueue(Card card) {
  auto& s = state();
  ServicePump::attachToCurrentWorld();
  if (!s.initialized) {
    // Nothing to show before the service is set up; the game still hears back.
    finish(std::move(card), false);
    return;
  }
  s.queue.push_back(std::move(card));
}

}  // namespace

bool Ads::hasConsent() { return loadConsent().has_value(); }
bool Ads::consentGranted() { return loadConsent().value_or(0) == 1; }
void Ads::setConsent(bool granted) {
  storeConsent(granted ? 1 : 0);
  state().calls.add(granted ? "setConsent true" : "setConsent false");
}

void Ads::initialize() {
  state().initialized = true;
  state().calls.add("initialize");
}
bool Ads::isInitialized() { return state().initialized; }

void Ads::showBanner(BannerPosition position, BannerSize size) {
  auto& s = state();
  s.calls.add(std::string("showBanner ") + positionName(position) + " " + sizeName(size));
  s.position = position;
  s.size = size;
  s.banner = s.initialized;
}
void Ads::hideBanner() {
  state().calls.add("hideBanner");
  state().banner = false;
}
bool Ads::bannerVisible() { return state().banner; }
BannerPosition Ads::bannerPosition() { return state().position; }
BannerSize Ads::bannerSize() { return state().size; }

void Ads::showInterstitial(std::function<void()> closed) {
  state().calls.add("showInterstitial");
  enqueue({AdKind::Interstitial, std::move(closed), {}});
}

void Ads::showRewardedVideo(std::function<void(bool)> completed) {
  state().calls.add("showRewardedVideo");
  enqueue({AdKind::RewardedVideo, {}, std::move(completed)});
}

AdKind Ads::showing() {
  auto& s = state();
  return s.active && !s.queue.empty() ? s.queue.front().kind : AdKind::None;
}
float Ads::showingRemaining() { return showing() == AdKind::None ? 0.f : state().remaining; }

void Ads::closeShowing() {
  auto& s = state();
  if (!s.active || s.queue.empty()) return;
  s.calls.add("closeShowing");
  Card c = std::move(s.queue.front());
  s.queue.pop_front();
  s.active = false;
  // Closing a rewarded video before its end forfeits the reward.
  finish(std::move(c), s.remaining <= 0);
}

void Ads::update(float dt) {
  auto& s = state();
  if (s.active && !s.queue.empty()) {
    s.remaining -= dt;
    if (s.remaining <= 0) {
      Card c = std::move(s.queue.front());
      s.queue.pop_front();
      s.active = false;
      finish(std::move(c), true);
    }
  }
  if (!s.active && !s.queue.empty()) {
    if (Application::isHeadless()) {
      // No one to watch: every queued card completes at once.
      std::deque<Card> all;
      all.swap(s.queue);
      for (auto& c : all) finish(std::move(c), true);
    } else {
      s.active = true;
      s.remaining = s.queue.front().kind == AdKind::RewardedVideo ? kRewardedSeconds : kInterstitialSeconds;
    }
  }
  // Callbacks last: one that asks for another card finds the queue settled.
  std::vector<std::function<void()>> due;
  due.swap(s.deliveries);
  for (auto& fn : due) fn();
}

const std::vector<std::string>& Ads::calls() { return state().calls.all(); }

}  // namespace eng
