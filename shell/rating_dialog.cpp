/*
 * Counts menu starts in PlayerPrefs and shows the dialog when the count fits the stored answer.
 * Each showing restarts the count, while the buttons change only the answer.
 */
#include "shell/rating_dialog.h"

#include "engine/services/browser.h"
#include "engine/services/player_prefs.h"
#include "state/game_manager.h"
#include "state/game_settings.h"

namespace game {

ENG_REGISTER(RatingDialog);

void RatingDialog::start() {
  GameManager& gm = GameManager::Instance();
  // The flag lives in the GameManager, so the count is cleared on the first start and later
  // returns to the menu add to it.
  if (!gm.isfirsttime) {
    gm.isfirsttime = true;
    eng::PlayerPrefs::setInt(PREF_NO_OF_TIMES_PLAYED, 0);
  }
  HideDilaog();
  const int n = eng::PlayerPrefs::getInt(PREF_NO_OF_TIMES_PLAYED, 0) + 1;
  eng::PlayerPrefs::setInt(PREF_NO_OF_TIMES_PLAYED, n);
  const int r = eng::PlayerPrefs::getInt(PREF_RATING_RESPONSE, RATING_RESPONSE_LATER);
  // The count must match exactly. Without an answer the third start shows the dialog and resets
  // the count; after "no", the sixth start from there shows it again.
  if ((n == 10 && r == RATING_RESPONSE_RATEUS) || (n == 3 && r == RATING_RESPONSE_LATER) ||
      (n == 6 && r == RATING_RESPONSE_NO)) {
    showDilaog();
    eng::PlayerPrefs::setInt(PREF_NO_OF_TIMES_PLAYED, 0);
  }
}

void RatingDialog::eventHandler(std::string btnTag) {
  if (btnTag == "no") {
    eng::PlayerPrefs::setInt(PREF_RATING_RESPONSE, RATING_RESPONSE_NO);
    HideDilaog();
  } else if (btnTag == "yes") {
    eng::PlayerPrefs::setInt(PREF_RATING_RESPONSE, RATING_RESPONSE_RATEUS);
    eng::Browser::openURL(GameSettings::get().storePage);
    HideDilaog();
  } else if (btnTag == "later") {
    eng::PlayerPrefs::setInt(PREF_RATING_RESPONSE, RATING_RESPONSE_LATER);
    HideDilaog();
  }
}

void RatingDialog::showDilaog() {
  if (RateUsDilog) RateUsDilog->setActive(true);
}

void RatingDialog::HideDilaog() {
  if (RateUsDilog) RateUsDilog->setActive(false);
}

void RatingDialog::describe(eng::Describe<RatingDialog>& d) {
  d.field("RateUsDilog", &RatingDialog::RateUsDilog)
      .method("eventHandler", &RatingDialog::eventHandler)
      .method("showDilaog", &RatingDialog::showDilaog)
      .method("HideDilaog", &RatingDialog::HideDilaog);
}

}  // namespace game
