// Advertising for buttons: consent default and start-up of the ad service, banner at the
// bottom, interstitial, and the rewarded video whose completion logs "Reward Given".
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace game {

/// Ad buttons.
class MyAddScript : public eng::Behaviour {
 public:
  void awake() override;
  void start() override;
  void ShowBanner();
  void HideBanner();
  void ShowInterstitial();
  void ShowRewardedVideo();
  /// Rewarded-video callback: true logs "Reward Given" and grants nothing else.
  void CompleteMethod(bool completed);

  static void describe(eng::Describe<MyAddScript>& d);
};

}  // namespace game
