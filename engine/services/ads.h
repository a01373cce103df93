// Local stand-in for a phone advertising service, with the calls the game makes: user
// consent (kept in the preferences store), initialisation, a banner at a screen position,
// interstitials with an optional closed callback and rewarded videos with a completion
// callback. Windowed runs draw placeholder cards (engine/ui's ServiceOverlay) that close on
// a click or after a few seconds; headless runs complete them in the next frame.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

/// Where a banner sits on the screen.
enum class BannerPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
/// Banner format; AdaptiveFullWidth spans the screen width.
enum class BannerSize { Banner, LargeBanner, MediumRectangle, FullBanner, Leaderboard, AdaptiveFullWidth };
/// A full-screen advertisement.
enum class AdKind { None, Interstitial, RewardedVideo };

/// Static advertising service; eng::resetProcess() clears everything but the stored consent.
class Ads {
 public:
  /// Seconds a placeholder card stays up before it closes by itself.
  static constexpr float kInterstitialSeconds = 5.f;
  /// Seconds a rewarded video runs; it counts as watched when it runs to the end.
  static constexpr float kRewardedSeconds = 5.f;

  /// True once the user's answer (granted or refused) has been stored.
  static bool hasConsent();
  /// The stored answer; false when none was stored.
  static bool consentGranted();
  /// Stores the user's answer in the preferences store.
  static void setConsent(bool granted);

  static void initialize();
  static bool isInitialized();

  /// Shows (or moves) the banner; it is drawn only once the service is initialised.
  static void showBanner(BannerPosition position, BannerSize size);
  static void hideBanner();
  static bool bannerVisible();
  static BannerPosition bannerPosition();
  static BannerSize bannerSize();

  /// Queues an interstitial; `closed` (optional) runs on the main loop when it closes.
  static void showInterstitial(std::function<void()> closed = {});
  /// Queues a rewarded video; `completed(true)` when it was watched to the end, false when it
  /// was closed early or could not be shown.
  static void showRewardedVideo(std::function<void(bool completed)> completed);

  /// The full-screen advertisement on screen now, if any.
  static AdKind showing();
  /// Seconds until the card on screen closes by itself.
  static float showingRemaining();
  /// Closes the card on screen (its close button); the callback follows in the next update.
  static void closeShowing();

  /// Advances the cards by `dt` seconds of real time and delivers callbacks (ServicePump).
  static void update(float dt);

  /// Every call ("initialize", "showBanner Bottom AdaptiveFullWidth", "showInterstitial", ...).
  static const std::vector<std::string>& calls();
};

}  // namespace eng
