// The reminders panel: five overlay buttons, each a fifth of the screen high, that schedule
// test reminders (one-shots after 5 or 10 s, a daily repeat starting after 300 s) and cancel
// them. The scheduling buttons rest for a while after each use; "STOP" is always enabled.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"

namespace game {

/// Immediate-mode reminders panel.
class NotificationTest : public eng::Behaviour {
 public:
  void onGUI() override;
  /// Game time until which the scheduling buttons are disabled.
  float restingUntil() const { return sleepUntil; }

  static void describe(eng::Describe<NotificationTest>& d);

 private:
  float sleepUntil = 0;
};

}  // namespace game
