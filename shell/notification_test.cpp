/*
 * Draws a column of test buttons and schedules a reminder when one is pressed. sleepUntil ties
 * them together: each scheduling button moves it into the future, which greys out the scheduling
 * buttons until that time has passed or STOP clears it.
 */
#include "shell/notification_test.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/services/application.h"
#include "engine/services/notifications.h"
#include "engine/services/screen.h"
#include "engine/ui/gui.h"

namespace game {

ENG_REGISTER(NotificationTest);

namespace {

eng::Notification reminder(float delay, std::string title, std::string message) {
  eng::Notification n;
  // Every reminder carries the same id, which is what lets STOP cancel with a single call.
  n.id = 1;
  n.delay = delay;
  n.title = std::move(title);
  n.message = std::move(message);
  n.color = {255 / 255.f, 68 / 255.f, 68 / 255.f, 1};
  n.sound = n.vibrate = n.lights = true;
  return n;
}

}  // namespace

void NotificationTest::onGUI() {
  eng::Gui& gui = eng::Gui::of(world());
  const float now = world().time().time;
  const float w = float(eng::Screen::width()), h = float(eng::Screen::height());
  // Five rows of a fifth of the height each fill the screen: at height 1000, row 1 starts at 220
  // and is 160 tall, leaving 40 before row 2.
  const float bh = 0.2f * h;
  // The right third of the screen stays free for the screen's own back button.
  auto row = [&](int i) { return eng::Rect{0.04f * w, bh * float(i) + 0.1f * bh, 0.58f * w, 0.8f * bh}; };
  // Read once per pass, so a press greys out the buttons from the next pass on.
  const bool awake = now > sleepUntil;
  // Small screens keep a size of 14: a height of 200 would otherwise give 8.
  gui.fontSize = std::max(14, int(bh * 0.2f));

  gui.enabled = awake;
  if (gui.button(row(0), "5 SECONDS")) {
    eng::Notifications::schedule(reminder(5, "Title", "Long message text"));
    sleepUntil = now + 5;
  }
  gui.enabled = awake;
  if (gui.button(row(1), "5 SECONDS BIG ICON")) {
    eng::Notification n = reminder(5, "Title", "Long message text with big icon");
    n.bigIcon = "app_icon";
    eng::Notifications::schedule(n);
    sleepUntil = now + 5;
  }
  gui.enabled = awake;
  if (gui.button(row(2), "EVERY 60 SECONDS")) {
    eng::Notification n = reminder(300, eng::Application::productName(), "Notification Test Message");
    n.repeatInterval = 86400;
    eng::Notifications::schedule(n);
    sleepUntil = now + 99999;
  }
  gui.enabled = awake;
  if (gui.button(row(3), "10 SECONDS EXACT")) {
    eng::Notification n = reminder(10, "Title", "Long exact message text");
    n.timing = eng::NotificationTiming::ExactAndAllowWhileIdle;
    eng::Notifications::schedule(n);
    sleepUntil = now + 10;
  }
  // STOP stays usable while the others are greyed out, and the GUI is left enabled afterwards.
  gui.enabled = true;
  if (gui.button(row(4), "STOP")) {
    eng::Notifications::cancel(1);
    sleepUntil = 0;
  }
}

void NotificationTest::describe(eng::Describe<NotificationTest>& d) {
  d.field("sleepUntil", &NotificationTest::sleepUntil);
}

}  // namespace game
