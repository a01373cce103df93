// Local stand-in for a phone's local-notification service: one-shot and repeating
// reminders with an id, scheduled in-process on real time, cancelled by id or all at once.
// A notification that falls due joins a toast queue that engine/ui's ServiceOverlay draws.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eng {

/// How strictly the device keeps the time of a notification.
enum class NotificationTiming { Inexact, Exact, ExactAndAllowWhileIdle };

/// One notification as the game describes it.
struct Notification {
  int id = 0;
  float delay = 0;           ///< seconds from scheduling to the first showing, >= 0
  float repeatInterval = 0;  ///< seconds between showings; 0 for a one-shot notification
  std::string title;
  std::string message;
  Color color{1, 1, 1, 1};  ///< background colour of the card
  bool sound = true;
  bool vibrate = true;
  bool lights = true;
  std::string bigIcon;  ///< name of a large icon; empty for none
  NotificationTiming timing = NotificationTiming::Inexact;
};

/// A notification waiting for its time.
struct ScheduledNotification {
  Notification notification;
  float dueIn = 0;  ///< seconds until it shows
};

/// A notification on screen (or waiting to be), with the seconds it has left there.
struct Toast {
  Notification notification;
  float remaining = 0;
};

/// Static notification service; eng::resetProcess() drops everything.
class Notifications {
 public:
  /// Seconds each toast stays on screen.
  static constexpr float kToastSeconds = 4.f;

  /// Schedules `n` (repeating when its repeatInterval is above 0); a pending notification
  /// with the same id is replaced.
  static void schedule(const Notification& n);
  /// Cancels the pending notification with this id (its toast, if shown, stays).
  static void cancel(int id);
  static void cancelAll();

  static const std::vector<ScheduledNotification>& scheduled();
  /// Toasts in showing order; the first is on screen.
  static const std::vector<Toast>& toasts();
  /// Every notification that has fallen due, in order.
  static const std::vector<Notification>& shown();

  /// Advances the schedule by `dt` seconds of real time (ServicePump).
  static void update(float dt);

  /// Every call ("schedule 1 5 Title", "cancel 1", "cancelAll").
  static const std::vector<std::string>& calls();
};

}  // namespace eng
