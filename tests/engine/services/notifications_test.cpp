/*
 * Drives the notification scheduler on simulated time: a test schedules entries, advances the
 * clock through the service pump, then compares the lists of scheduled, shown and currently
 * toasted entries. No real waiting takes place, so every due time is the sum of the seconds passed
 * to update(). The scheduler and the pump are called statically, which makes the order of
 * schedule, update and cancel within a test part of what it checks.
 */
#include "engine/services/notifications.h"

#include <gtest/gtest.h>

#include "engine/services/service_pump.h"
#include "tests/support/world_fixture.h"

namespace {

using Notifications = eng::test::World;

// The default interval of 0 makes a one-shot; a positive one makes the entry come back after each
// showing.
eng::Notification note(int id, float delay, std::string title, float every = 0) {
  eng::Notification n;
  n.id = id;
  n.delay = delay;
  n.repeatInterval = every;
  n.title = std::move(title);
  n.message = "Long message text";
  n.color = {1, 68 / 255.f, 68 / 255.f, 1};
  return n;
}

TEST_F(Notifications, OneShotShowsOnceWhenDueAsAToast) {
  eng::Notifications::schedule(note(1, 5, "Title"));
  eng::ServicePump::update(4.9f);
  EXPECT_TRUE(eng::Notifications::shown().empty());
  // 4.9 + 0.2 = 5.1 seconds, just past the delay of 5.
  eng::ServicePump::update(0.2f);
  ASSERT_EQ(eng::Notifications::shown().size(), 1u);
  EXPECT_EQ(eng::Notifications::shown()[0].message, "Long message text");
  ASSERT_EQ(eng::Notifications::toasts().size(), 1u);
  EXPECT_TRUE(eng::Notifications::scheduled().empty());
  // The toast runs out after its display time, while shown() is a history and keeps the entry.
  eng::ServicePump::update(eng::Notifications::kToastSeconds);
  EXPECT_TRUE(eng::Notifications::toasts().empty());
  EXPECT_EQ(eng::Notifications::shown().size(), 1u);
}

TEST_F(Notifications, RepeatingKeepsItsIntervalUntilCancelled) {
  eng::Notifications::schedule(note(1, 300, "RoboDig", 86400));
  eng::ServicePump::update(300);
  EXPECT_EQ(eng::Notifications::shown().size(), 1u);
  // Shown first at 300, so the next is due at 300 + 86400 = 86700; this update stops at 86699.
  eng::ServicePump::update(86399);
  EXPECT_EQ(eng::Notifications::shown().size(), 1u);
  eng::ServicePump::update(1);
  EXPECT_EQ(eng::Notifications::shown().size(), 2u);
  eng::Notifications::cancel(1);
  eng::ServicePump::update(86400 * 3);
  EXPECT_EQ(eng::Notifications::shown().size(), 2u);
  EXPECT_EQ(eng::Notifications::calls(), (std::vector<std::string>{"schedule 1 300 every 86400 RoboDig", "cancel 1"}));
}

TEST_F(Notifications, SameIdReplacesAndCancelAllClears) {
  eng::Notifications::schedule(note(1, 5, "first"));
  // Reusing id 1 discards "first", so three schedule calls leave two entries.
  eng::Notifications::schedule(note(1, 10, "second"));
  eng::Notifications::schedule(note(2, 10, "other"));
  ASSERT_EQ(eng::Notifications::scheduled().size(), 2u);
  eng::ServicePump::update(10);
  ASSERT_EQ(eng::Notifications::shown().size(), 2u);
  EXPECT_EQ(eng::Notifications::shown()[0].title, "second");

  eng::Notifications::schedule(note(3, 1, "a"));
  eng::Notifications::schedule(note(4, 1, "b", 2));
  eng::Notifications::cancelAll();
  eng::ServicePump::update(10);
  EXPECT_EQ(eng::Notifications::shown().size(), 2u);
}

}  // namespace
