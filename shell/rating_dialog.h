// The rate-the-game prompt of the main menu. It counts the starts of its screen in this run
// and, at counts that depend on the player's last answer (3rd after "later" or no answer,
// 6th after "no", 10th after "yes"), shows the dialog; its buttons record the answer and
// "yes" opens the game's store page. Both keys live directly in the preferences store.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace game {

/// Component on a menu screen that owns the rating dialog.
class RatingDialog : public eng::Behaviour {
 public:
  static constexpr const char* PREF_RATING_RESPONSE = "RATING_RESPONSE";
  static constexpr const char* PREF_NO_OF_TIMES_PLAYED = "NO_OF_TIMES_PLAYED";
  static constexpr int RATING_RESPONSE_RATEUS = 1;
  static constexpr int RATING_RESPONSE_LATER = 2;
  static constexpr int RATING_RESPONSE_NO = 3;

  eng::Ref<eng::GameObject> RateUsDilog;  ///< the dialog object

  void start() override;
  /// The dialog's buttons pass "yes", "later" or "no"; any other text changes nothing.
  void eventHandler(std::string btnTag);
  void showDilaog();
  void HideDilaog();

  static void describe(eng::Describe<RatingDialog>& d);
};

}  // namespace game
