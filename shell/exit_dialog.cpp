/*
 * Each opening draws one index into random, and both the picture and the click use that index, so
 * the button opens the page of the promotion on display. awake merges the configured addresses
 * into the records beforehand.
 */
#include "shell/exit_dialog.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/browser.h"
#include "state/game_settings.h"

namespace game {

ENG_REGISTER(ExitDialog);

void Ads::describe(eng::Describe<Ads>& d) {
  d.field("_image", &Ads::_image).field("_url", &Ads::_url).field("BundleId", &Ads::BundleId);
}

void ExitDialog::awake() {
  const auto& pages = GameSettings::get().promotionPages;
  // The shorter list sets the limit, and an empty page keeps the record's own address: with 3
  // records and 2 pages, record 2 is untouched.
  for (size_t k = 0; k < adsArray.size() && k < pages.size(); ++k)
    if (!pages[k].empty()) adsArray[k]._url = pages[k];
}

void ExitDialog::onEnable() {
  random = world().random().range(0, int(adsArray.size()));
  // With no records, index 0 fails this check and the picture stays as it was.
  if (random < int(adsArray.size()) && _adsImage) _adsImage->sprite = adsArray[size_t(random)]._image;
}

void ExitDialog::OnAdsButtonClick() {
  if (random < 0 || random >= int(adsArray.size())) {
    eng::logError("ExitDialog: no promotion to open");
    return;
  }
  eng::Browser::openURL(adsArray[size_t(random)]._url);
}

void ExitDialog::describe(eng::Describe<ExitDialog>& d) {
  d.field("_adsImage", &ExitDialog::_adsImage)
      .field("adsArray", &ExitDialog::adsArray)
      .field("random", &ExitDialog::random)
      .method("OnAdsButtonClick", &ExitDialog::OnAdsButtonClick);
}

}  // namespace game
