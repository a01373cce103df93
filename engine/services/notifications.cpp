/*
 * Runs timed reminders on the time passed to update(). schedule() stores a notification with a
 * countdown; when it runs out, update() copies the notification to the shown history and, if there
 * is room, to the toast queue, then rearms or removes it. A reminder stays cancellable by id until
 * it is removed.
 */
#include "engine/services/notifications.h"

#include <algorithm>
#include <sstream>

#include "engine/core/process.h"
#include "engine/services/call_log.h"
#include "engine/services/service_pump.h"

namespace eng {
namespace {

// A toast queue that nobody reads (headless) must not grow for ever.
constexpr size_t kMaxToasts = 32;
// Bounds the shown history, which repeating reminders would otherwise grow without end; the oldest
// entry is dropped.
constexpr size_t kMaxShown = 1000;

struct State {
  std::vector<ScheduledNotification> scheduled;
  std::vector<Toast> toasts;
  std::vector<Notification> shown;
  CallLog calls;
};

State& state() { return processObject<State>(); }

// Stream output drops trailing zeros, so 60 is logged as "60", where std::to_string would give
// "60.000000".
std::string number(float v) {
  std::ostringstream o;
  o << v;
  return o.str();
}

}  // namespace

void Notifications::schedule(const Notification& n) {
  auto& s = state();
  Notification copy = n;
  // Negative times count as zero. A zero delay comes due in the next update, and a zero
  // repeatInterval means the reminder is shown once.
  copy.delay = std::max(0.f, n.delay);
  copy.repeatInterval = std::max(0.f, n.repeatInterval);
  std::string call = "schedule " + std::to_string(n.id) + " " + number(copy.delay);
  if (copy.repeatInterval > 0) call += " every " + number(copy.repeatInterval);
  s.calls.add(call + " " + n.title);
  // An id has at most one pending entry: scheduling it again replaces the old one and restarts its
  // countdown.
  std::erase_if(s.scheduled, [&](const ScheduledNotification& p) { return p.notification.id == n.id; });
  s.scheduled.push_back({copy, copy.delay});
  ServicePump::attachToCurrentWorld();
}

void Notifications::cancel(int id) {
  auto& s = state();
  s.calls.add("cancel " + std::to_string(id));
  std::erase_if(s.scheduled, [&](const ScheduledNotification& p) { return p.notification.id == id; });
}

void Notifications::cancelAll() {
  state().calls.add("cancelAll");
  state().scheduled.clear();
}

const std::vector<ScheduledNotification>& Notifications::scheduled() { return state().scheduled; }
const std::vector<Toast>& Notifications::toasts() { return state().toasts; }
const std::vector<Notification>& Notifications::shown() { return state().shown; }

void Notifications::update(float dt) {
  auto& s = state();
  if (!s.toasts.empty()) {
    // Only the front toast ages; those behind it keep their full time until they reach the front.
    s.toasts.front().remaining -= dt;
    if (s.toasts.front().remaining <= 0) s.toasts.erase(s.toasts.begin());
  }
  for (size_t i = 0; i < s.scheduled.size();) {
    auto& p = s.scheduled[i];
    p.dueIn -= dt;
    if (p.dueIn > 0) {
      ++i;
      continue;
    }
    s.shown.push_back(p.notification);
    if (s.shown.size() > kMaxShown) s.shown.erase(s.shown.begin());
    // When the queue is full the new toast is dropped, but the notification is still in the shown
    // history.
    if (s.toasts.size() < kMaxToasts) s.toasts.push_back({p.notification, kToastSeconds});
    if (p.notification.repeatInterval > 0) {
      // A long pause (a stopped process) shows a repeating reminder once, not once per
      // interval missed.
      while (p.dueIn <= 0) p.dueIn += p.notification.repeatInterval;
      ++i;
    } else {
      // The index stays put because the next entry slides into this slot; p must not be used after
      // the erase.
      s.scheduled.erase(s.scheduled.begin() + long(i));
    }
  }
}

const std::vector<std::string>& Notifications::calls() { return state().calls.all(); }

}  // namespace eng
