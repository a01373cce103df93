// The privacy notice panel: accept closes it; the policy button opens one of the three
// privacy addresses of settings.json ("privacyPages"), chosen by the scene's flags tested in
// the order marrat, pellow, dunnet, and closes it too.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace game {

/// Component on the privacy panel.
class PrivacyPolicy : public eng::Behaviour {
 public:
  bool pellow = false;  ///< opens privacy address 2 (unless marrat)
  bool marrat = false;  ///< opens privacy address 1
  bool dunnet = false;  ///< opens privacy address 3 (unless marrat or pellow)

  /// Accept button: closes the panel.
  void onAccept();
  /// Policy button: opens the chosen address, then closes the panel.
  void PP();

  static void describe(eng::Describe<PrivacyPolicy>& d);
};

}  // namespace game
