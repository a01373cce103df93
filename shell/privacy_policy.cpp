/*
 * Hides the privacy panel, opening a page from the game settings first when the policy button was
 * used.
 */
#include "shell/privacy_policy.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/services/browser.h"
#include "state/game_settings.h"

namespace game {

ENG_REGISTER(PrivacyPolicy);

namespace {
void openPrivacyPage(size_t n) {
  const auto& pages = GameSettings::get().privacyPages;
  // n counts from 1, so 1 opens pages[0]; a number past the end of the list is only logged.
  if (n >= 1 && n <= pages.size())
    eng::Browser::openURL(pages[n - 1]);
  else
    eng::logError("PrivacyPolicy: settings.json lists no privacy address " + std::to_string(n));
}
}  // namespace

void PrivacyPolicy::onAccept() { gameObject().setActive(false); }

void PrivacyPolicy::PP() {
  if (marrat)
    openPrivacyPage(1);
  else if (pellow)
    openPrivacyPage(2);
  else if (dunnet)
    openPrivacyPage(3);
  // The panel closes even when no flag is set or the address is missing.
  gameObject().setActive(false);
}

void PrivacyPolicy::describe(eng::Describe<PrivacyPolicy>& d) {
  d.field("pellow", &PrivacyPolicy::pellow)
      .field("marrat", &PrivacyPolicy::marrat)
      .field("dunnet", &PrivacyPolicy::dunnet)
      .method("onAccept", &PrivacyPolicy::onAccept)
      .method("PP", &PrivacyPolicy::PP);
}

}  // namespace game
