/*
 * Exercises the main menu's dialogs and small shell components one behaviour at a time. A test
 * builds a bare component or loads scene 1, steps frames so that start-up code runs, then acts by
 * button, key or direct call. It judges the outcome from what the engine services recorded: opened
 * pages, scheduled notifications, stored keys and log lines. Those records and the platform
 * setting are process-wide, so tests compare against an earlier size or put the setting back.
 * newProcess() plays the part of a restart between two launches.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/audio/audio.h"
#include "engine/services/ads.h"
#include "engine/services/application.h"
#include "engine/services/browser.h"
#include "engine/services/notifications.h"
#include "engine/services/player_prefs.h"
#include "engine/services/service_pump.h"
#include "engine/ui/gui.h"
#include "shell/exit_dialog.h"
#include "shell/main_menu.h"
#include "shell/menu_navigator.h"
#include "shell/my_add_script.h"
#include "shell/notification_test.h"
#include "shell/privacy_policy.h"
#include "shell/rating_dialog.h"
#include "state/game_manager.h"
#include "state/game_settings.h"
#include "tests/shell/shell_fixture.h"

namespace game {
namespace {

using Screens = test::Shell;

// One start of the rating component's screen.
bool openRatingScreen(eng::World& w) {
  // The dialog is handed over before the first frame, because the component decides in that frame
  // whether to show it. Both objects go away at the end, so the next call gets a new component and
  // the only memory between calls is the stored counter and the in-memory launch flag.
  eng::GameObject& dialog = w.create("RateDialog");
  eng::GameObject& screen = w.create("Screen");
  auto* r = screen.addComponent<RatingDialog>();
  r->RateUsDilog = &dialog;
  w.stepFrames(1);
  // Read before the destroy calls, as the dialog must not be touched after them.
  bool shown = dialog.activeSelf();
  w.destroy(screen);
  w.destroy(dialog);
  w.stepFrames(1);
  return shown;
}

// For the stored answer 3 the starts 1 to 5 must stay quiet and start 6 must show the dialog. The
// counter is then 0, so the seventh start is quiet again and leaves it at 1.
TEST_F(Screens, RatingPromptShowsAtTheCountsOfTheLastAnswer) {
  struct Case {
    int answer;  // stored "RATING_RESPONSE", 0 for none
    int showsAt;
  };
  for (Case c : {Case{0, 3}, Case{2, 3}, Case{3, 6}, Case{1, 10}}) {
    SCOPED_TRACE("answer " + std::to_string(c.answer));
    // newProcess() resets the in-memory launch flag and deleteAll() the stored counter and answer.
    // Both are needed for a case to begin as a first launch with a known answer.
    newProcess();
    eng::PlayerPrefs::deleteAll();
    // Answer 0 is not written, so that case runs with the key missing; it shares the count of 3
    // with answer 2.
    if (c.answer) eng::PlayerPrefs::setInt("RATING_RESPONSE", c.answer);
    // Each start is compared, not just the last, so a prompt that comes too early fails as well as
    // one that never comes.
    for (int n = 1; n <= c.showsAt; ++n) EXPECT_EQ(openRatingScreen(world), n == c.showsAt) << "start " << n;
    EXPECT_EQ(eng::PlayerPrefs::getInt("NO_OF_TIMES_PLAYED", -1), 0) << "the counter starts again";
    EXPECT_FALSE(openRatingScreen(world));
    EXPECT_EQ(eng::PlayerPrefs::getInt("NO_OF_TIMES_PLAYED", -1), 1);
  }
}

// Two starts before the restart would make the next one the third, and so show the dialog, if the
// count carried over. Instead the new launch needs three starts of its own.
TEST_F(Screens, RatingCounterRestartsWithEveryLaunchAndAnswersAreStored) {
  openRatingScreen(world);
  openRatingScreen(world);
  newProcess();  // a new launch: isfirsttime is false again
  EXPECT_FALSE(openRatingScreen(world));
  EXPECT_FALSE(openRatingScreen(world));
  EXPECT_TRUE(openRatingScreen(world)) << "three more starts were needed";

  eng::GameObject& dialog = world.create("RateDialog");
  auto* r = world.create("Screen").addComponent<RatingDialog>();
  r->RateUsDilog = &dialog;
  step();
  // Opened by hand, since this start is not one at which the prompt is due.
  dialog.setActive(true);
  r->eventHandler("maybe");
  EXPECT_TRUE(dialog.activeSelf()) << "an unknown tag leaves the dialog open";
  // getInt returns its second argument for a missing key, so 2 means that the unknown tag stored
  // neither 1 nor 3.
  EXPECT_EQ(eng::PlayerPrefs::getInt("RATING_RESPONSE", 2), 2);
  r->eventHandler("no");
  EXPECT_FALSE(dialog.activeSelf());
  // "no" stores 3 and "yes" stores 1, the answers that put the next prompt at 6 and at 10 starts.
  EXPECT_EQ(eng::PlayerPrefs::getInt("RATING_RESPONSE", 0), 3);
  dialog.setActive(true);
  r->eventHandler("yes");
  EXPECT_EQ(eng::PlayerPrefs::getInt("RATING_RESPONSE", 0), 1);
  // An assertion that ends the test, because back() on an empty list is undefined.
  ASSERT_FALSE(eng::Browser::calls().empty());
  EXPECT_EQ(eng::Browser::calls().back().url, GameSettings::get().storePage);
}

// The flags are tried in the order marrat, pellow, dunnet, which differs from the order of the
// fields. With pellow and marrat both set page 1 opens, with pellow and dunnet page 2, and with
// dunnet alone page 3.
TEST_F(Screens, PrivacyPolicyOpensTheAddressOfTheFirstFlagInItsOrder) {
  struct Case {
    bool pellow, marrat, dunnet;
    int page;  // 1-based, 0 for none
  };
  for (Case c : {Case{false, false, false, 0}, Case{true, true, false, 1}, Case{true, false, true, 2},
                 Case{false, false, true, 3}}) {
    // Recorded calls pile up over the cases, so each case counts from here.
    const size_t before = eng::Browser::calls().size();
    auto* p = world.create("Privacy").addComponent<PrivacyPolicy>();
    p->pellow = c.pellow, p->marrat = c.marrat, p->dunnet = c.dunnet;
    p->PP();
    // PP() closes its own object even when no flag is set and no page opens.
    EXPECT_FALSE(p->gameObject().activeSelf());
    if (c.page == 0) {
      EXPECT_EQ(eng::Browser::calls().size(), before);
    } else {
      ASSERT_EQ(eng::Browser::calls().size(), before + 1);
      EXPECT_EQ(eng::Browser::calls().back().url, GameSettings::get().privacyPages[size_t(c.page - 1)]);
    }
  }
}

TEST_F(Screens, RemindersScheduleTheirNotificationsAndRestBetweenUses) {
  auto* n = world.create("Reminders").addComponent<NotificationTest>();
  eng::Gui& gui = eng::Gui::of(world);
  step();
  ASSERT_TRUE(gui.clickButton("EVERY 60 SECONDS"));
  step(2);
  ASSERT_EQ(eng::Notifications::scheduled().size(), 1u);
  // A reference into the scheduled list: it may be read only until STOP empties that list.
  const eng::Notification& daily = eng::Notifications::scheduled().front().notification;
  EXPECT_EQ(daily.id, 1);
  EXPECT_FLOAT_EQ(daily.delay, 300);
  EXPECT_FLOAT_EQ(daily.repeatInterval, 86400);
  EXPECT_EQ(daily.title, eng::Application::productName());
  EXPECT_EQ(daily.message, "Notification Test Message");
  EXPECT_NEAR(daily.color.g, 68 / 255.f, 1e-4);
  // The rest is kept as a point in game time, more than 99000 s ahead, and it blocks the other
  // scheduling buttons as well.
  EXPECT_GT(n->restingUntil(), world.time().time + 99000);

  // The click itself still succeeds during the rest; only the unchanged list size shows that it
  // was ignored.
  ASSERT_TRUE(gui.clickButton("5 SECONDS"));
  step(2);
  EXPECT_EQ(eng::Notifications::scheduled().size(), 1u) << "resting buttons do nothing";

  ASSERT_TRUE(gui.clickButton("STOP"));
  step(2);
  EXPECT_TRUE(eng::Notifications::scheduled().empty());
  // STOP clears the rest along with the list, which is why the next button can schedule at once.
  EXPECT_EQ(n->restingUntil(), 0);
  step();
  ASSERT_TRUE(gui.clickButton("10 SECONDS EXACT"));
  step(2);
  ASSERT_EQ(eng::Notifications::scheduled().size(), 1u);
  EXPECT_EQ(eng::Notifications::scheduled().front().notification.message, "Long exact message text");
  EXPECT_EQ(eng::Notifications::scheduled().front().notification.timing,
            eng::NotificationTiming::ExactAndAllowWhileIdle);
}

TEST_F(Screens, ExitDialogPicksAPromotionEachTimeAndOpensThatOne) {
  loadScene(1);
  auto* d = world.findObjectOfType<MainMenu>();
  ASSERT_NE(d, nullptr);
  eng::GameObject* dialog = d->ExitDialog.get();
  ASSERT_TRUE(click("Canvas/Menu/ExitButton"));
  ASSERT_TRUE(dialog->activeInHierarchy());
  auto* ed = dialog->get<ExitDialog>();
  std::set<int> picks;
  // Switching the dialog off and on is what triggers a new pick. If two promotions were equally
  // likely, 30 equal picks would have a chance of about two in a billion, so the check after the
  // loop hardly ever fails by luck.
  for (int i = 0; i < 30; ++i) {
    dialog->setActive(false);
    dialog->setActive(true);
    step();
    const int k = ed->picked();
    // The range is asserted first because k indexes two lists below.
    ASSERT_GE(k, 0);
    ASSERT_LT(k, int(ed->adsArray.size()));
    picks.insert(k);
    EXPECT_EQ(ed->_adsImage->sprite.path, ed->adsArray[size_t(k)]._image.path);
    ASSERT_TRUE(click("Canvas/ExitDialog/Box/Promo"));
    // The same index picks the image and the page, so adsArray and promotionPages must keep the
    // same order.
    EXPECT_EQ(eng::Browser::calls().back().url, GameSettings::get().promotionPages[size_t(k)]);
  }
  EXPECT_GT(picks.size(), 1u) << "a fresh pick each time";
  ASSERT_TRUE(click("Canvas/ExitDialog/Box/Back"));
  EXPECT_FALSE(dialog->activeInHierarchy());
  ASSERT_TRUE(click("Canvas/Menu/ExitButton"));
  ASSERT_TRUE(click("Canvas/ExitDialog/Box/QuitButton"));
  EXPECT_TRUE(eng::Application::quitRequested());
}

TEST_F(Screens, MainMenuUnfreezesTheGameAndOnlyAndroidsBackKeyOpensTheExitDialog) {
  // Leaves time and sound as a paused level would, so the checks below prove that the menu itself
  // restores them.
  world.time().timeScale = 0;
  eng::Audio::setPaused(true);
  loadScene(1);
  EXPECT_EQ(world.time().timeScale, 1);
  EXPECT_FALSE(eng::Audio::isPaused());
  EXPECT_EQ(eng::Application::targetFrameRate(), 60);
  EXPECT_TRUE(eng::Ads::bannerVisible() || !eng::Ads::isInitialized());
  for (bool android : {false, true}) {
    eng::Application::setPlatform(android ? eng::RuntimePlatform::Android : eng::RuntimePlatform::Desktop);
    loadScene(1);
    // With this component off, its own per-frame key handling cannot be what opens or closes the
    // dialog.
    world.findObjectOfType<MenuNavigator>()->setEnabled(false);
    pressKey(eng::Key::Escape);
    step(2);
    releaseKey(eng::Key::Escape);
    step();
    EXPECT_EQ(shown("Canvas/ExitDialog"), android);
  }
  // The platform outlives this test's world, so it is put back for the tests that follow.
  eng::Application::setPlatform(eng::RuntimePlatform::Desktop);
}

TEST_F(Screens, RewardedVideoLogsTheRewardOnlyWhenWatchedToTheEnd) {
  auto* ads = world.create("Ads").addComponent<MyAddScript>();
  step();
  EXPECT_TRUE(eng::Ads::isInitialized());
  ads->CompleteMethod(false);
  EXPECT_FALSE(logged("Reward Given"));
  world.module<eng::ServicePump>();  // a button press inside a frame attaches it
  ads->ShowRewardedVideo();
  // Waits for the log line rather than a fixed time, and gives up after 600 frames so that a video
  // that never ends fails the count below instead of hanging.
  for (int i = 0; i < 600 && !logged("Reward Given"); ++i) step();
  EXPECT_EQ(loggedCount("Reward Given"), 1);
}

}  // namespace
}  // namespace game
