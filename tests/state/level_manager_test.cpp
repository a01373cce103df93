#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/reflection_path.h"
#include "engine/kit/screen_fader.h"
#include "engine/services/ads.h"
#include "engine/services/application.h"
#include "engine/services/game_service.h"
#include "engine/services/player_prefs.h"
#include "state/game_manager.h"
#include "state/preferences.h"
#include "tests/state/level_rig.h"
#include "tests/support/file_size_limit.h"
#include "tests/state/saved_store.h"

namespace game {
namespace {

using test::LevelRig;
using test::LevelSpec;

const std::vector<LevelSpec> kSixLevels = {{3, false, 90},  {4, true, 120}, {5, true, 60},
                                           {6, false, 150}, {6, true, 180}, {8, true, 240}};

class Level : public test::SavedStore {
 protected:
  LevelManager& startLevel(int n, std::vector<LevelSpec> specs = kSixLevels) {
    GameManager::Instance().CurrentLevel = n;
    LevelManager& lm = rig.build(specs);
    step();
    return lm;
  }
  /// Closes the instruction panel and lets the game run.
  void play() {
    rig.lm->HideInstruction();
    step();
  }
  void win() {
    rig.lm->Objectives = 0;
    rig.lm->OnLevelCheck();
  }
  void lose() {
    GameManager::Instance().GameStatus = "Loose";
    rig.lm->OnLevelCheck();
  }
  /// A new level run in the same test: old objects gone, process-wide state back at the start.
  void fresh() {
    world.clear();
    eng::PlayerPrefs::deleteAll();
    ASSERT_TRUE(eng::PlayerPrefs::save());
    newProcess();
    eng::Log::clear();
    world.time().timeScale = 1;
    rig = LevelRig(world);
  }
  float timeScale() { return world.time().timeScale; }
  /// Clips the mixer was asked to play, by name.
  int played(const std::string& clip) {
    int n = 0;
    for (auto& c : eng::Audio::nullMixer()->calls) n += c == "play " + clip;
    return n;
  }
  int reports() {
    int n = 0;
    for (auto& c : eng::GameService::calls()) n += c.rfind("reportScore", 0) == 0;
    return n;
  }

  LevelRig rig{world};
};

// ---- level start ---------------------------------------------------------------------------

TEST_F(Level, StartPlacesThePlayerShowsTheMissionFrozenAndTicksOnceBehindThePanel) {
  GameManager::Instance().GameStatus = "Loose";
  GameManager::Instance().playerhealthamount = 0.2f;
  LevelManager& lm = startLevel(2);
  EXPECT_EQ(GameManager::Instance().GameStatus, "");
  EXPECT_EQ(GameManager::Instance().playerhealthamount, 1.f);
  EXPECT_EQ(lm.current(), 2);
  EXPECT_TRUE(lm.timerEnabled());
  EXPECT_TRUE(eng::approximately(rig.player->transform().position(), rig.spawns[1]->transform().position()));
  EXPECT_NEAR(rig.player->transform().eulerAngles().y, 30, 1e-3);
  for (size_t i = 0; i < rig.groups.size(); ++i) EXPECT_EQ(rig.groups[i]->activeSelf(), i == 1) << i;
  EXPECT_EQ(lm.Objectives, 4);
  EXPECT_TRUE(rig.instructionPanel->activeSelf());
  EXPECT_EQ(rig.instructionText->text, "Mission 2");
  EXPECT_EQ(timeScale(), 0.f);
  EXPECT_TRUE(eng::Audio::isPaused());
  EXPECT_TRUE(eng::Ads::calls().size() >= 1 && eng::Ads::calls().front() == "hideBanner");
  // The first tick runs at once although the game is frozen; no other falls due behind the panel.
  EXPECT_TRUE(rig.timer->activeSelf());
  EXPECT_EQ(rig.timerText->text, "01:59");
  stepSeconds(5);
  EXPECT_EQ(lm.LevelTime, 119.f);
  // Levels 2 and up start in the excavator.
  for (auto* g : {rig.car, rig.carCamera, rig.carButtons, rig.swapBtn}) EXPECT_TRUE(g->activeSelf()) << g->name;
  EXPECT_FALSE(rig.robot->activeSelf());

  play();
  EXPECT_EQ(timeScale(), 1.f);
  EXPECT_FALSE(eng::Audio::isPaused());
  EXPECT_FALSE(rig.instructionPanel->activeSelf());
  EXPECT_EQ(rig.map->alpha, 1.f);
}

TEST_F(Level, AnUntimedLevelHidesTheCountdownAndNeverTicks) {
  LevelManager& lm = startLevel(1);
  EXPECT_FALSE(lm.timerEnabled());
  EXPECT_FALSE(rig.timer->activeSelf());
  play();
  stepSeconds(3);
  EXPECT_EQ(lm.LevelTime, 90.f);
  EXPECT_EQ(rig.timerText->text, "");
  // Level 1 starts in the robot.
  EXPECT_TRUE(rig.robot->activeSelf());
  EXPECT_FALSE(rig.car->activeSelf());
}

TEST_F(Level, ALevelNumberOutsideTheListIsLoggedAndTheLastLevelPlays) {
  LevelManager& lm = startLevel(9);
  EXPECT_TRUE(logged("LevelManager: level 9 is not one of the scene's levels 1..6; playing level 6"));
  EXPECT_EQ(lm.current(), 6);
  EXPECT_TRUE(rig.groups[5]->activeSelf());
}

// ---- countdown -----------------------------------------------------------------------------

TEST_F(Level, CountdownShowsMinutesAndSecondsWarnsAtFifteenAndLosesAtExactlyZero) {
  LevelManager& lm = startLevel(3, {{2, true, 76}, {1, true, 17}, {5, true, 18}});
  EXPECT_EQ(rig.timerText->text, "00:17");
  play();
  stepSeconds(1);  // 16 left
  EXPECT_EQ(rig.timerText->text, "00:16");
  EXPECT_FALSE(rig.countdown->activeSelf());
  stepSeconds(1);  // 15 left
  EXPECT_EQ(rig.timerText->text, "00:15");
  EXPECT_TRUE(rig.countdown->activeSelf());
  stepSeconds(14);  // 1 left
  EXPECT_EQ(lm.LevelTime, 1.f);
  EXPECT_EQ(GameManager::Instance().GameStatus, "");
  stepSeconds(1);  // 0: lost
  EXPECT_EQ(rig.timerText->text, "00:00");
  EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
  EXPECT_FALSE(rig.countdown->activeSelf());
  EXPECT_FALSE(rig.music->gameObject().activeSelf());
  stepSeconds(2.1f);
  EXPECT_TRUE(rig.levelFailed->activeSelf());
  EXPECT_EQ(lm.LevelTime, 0.f) << "the time stops once the level is lost";
}

TEST_F(Level, TimerTextFormat) {
  struct Case {
    float time;
    const char* shown;  // after the first tick
  };
  for (Case c : {Case{76, "01:15"}, Case{61, "01:00"}, Case{601, "10:00"}, Case{1, "00:00"}, Case{6001, "100:00"}}) {
    SCOPED_TRACE(c.time);
    fresh();
    startLevel(1, {{1, true, c.time}});
    EXPECT_EQ(rig.timerText->text, c.shown);
  }
}

// ---- winning and the reward ------------------------------------------------------------------

TEST_F(Level, RewardExampleLevelThreeOfSix) {
  Preferences::Instance().Level(3);
  Preferences::Instance().Coins(1200);
  LevelManager& lm = startLevel(3);
  play();
  lm.LevelTime = 40;
  eng::PlayerPrefs::clearCalls();
  win();
  EXPECT_EQ(played("level_complete"), 1);
  EXPECT_EQ(played("level_failed"), 0);
  EXPECT_TRUE(rig.fx->isPlaying());
  stepSeconds(1.9f);
  EXPECT_FALSE(rig.levelComplete->activeSelf()) << "the panel waits 2 s";
  stepSeconds(0.2f);
  ASSERT_TRUE(rig.levelComplete->activeSelf());
  EXPECT_FALSE(rig.finalComplete->activeSelf());
  EXPECT_EQ(lm.kiledenemy->text, "5000");
  EXPECT_EQ(lm.timebouns->text, "120");
  EXPECT_EQ(lm.previousscore->text, "1200");
  EXPECT_EQ(lm.totalscore->text, "6320");
  EXPECT_EQ(lm.kiledenemyf->text, "5000");
  EXPECT_EQ(lm.totalscoref->text, "6320");
  EXPECT_EQ(timeScale(), 0.f);
  EXPECT_EQ(eng::Ads::calls().back(), "showInterstitial");
  EXPECT_FALSE(rig.carButtons->activeSelf());
  EXPECT_EQ(Preferences::Instance().Level(), 4);
  EXPECT_TRUE(eng::GameService::calls().size() == 1 &&
              eng::GameService::calls()[0] == "reportScore robodig.coins.total 6320");
  // The unlocked level and the reward are one write: a kill between two writes would have
  // unlocked the level without paying.
  EXPECT_EQ(std::count(eng::PlayerPrefs::calls().begin(), eng::PlayerPrefs::calls().end(), "save"), 1);
  newProcess();
  EXPECT_EQ(Preferences::Instance().Coins(), 6320) << "the reward reached the disk";
  EXPECT_EQ(Preferences::Instance().Level(), 4);
}

TEST_F(Level, TimeBonusShownUntruncatedAndPaidTruncated) {
  struct Case {
    bool timed;
    float designerTime;
    float left;  // < 0: leave it as the level start set it
    const char* shown;
    int paid;
  };
  const Case cases[] = {
      {false, 90, -1, "270", 3000 + 270},            // untimed: the designer's time is the bonus
      {true, 60, 42, "126", 3000 + 126},             // timed: the time left
      {false, 90.5f, -1, "271.5", 3000 + 270},       // shown as is, paid on whole seconds
      {false, 100000, -1, "300000", 3000 + 300000},  // a long level's bonus is never "3e+05"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    fresh();
    LevelManager& lm = startLevel(1, {{3, c.timed, c.designerTime}, {1, true, 10}});
    play();
    if (c.left >= 0) lm.LevelTime = c.left;
    win();
    stepSeconds(2.1f);
    EXPECT_EQ(lm.timebouns->text, c.shown);
    EXPECT_EQ(Preferences::Instance().Coins(), c.paid);
  }
}

TEST_F(Level, TheLastObjectiveStopsTheCountdownAndItsSecondsArePaid) {
  LevelManager& lm = startLevel(2);  // 120 s, 4 objectives
  play();
  stepSeconds(10);
  const float left = lm.LevelTime;
  EXPECT_LT(left, 119.f);
  lm.Objectives = 1;
  lm.Objectives -= 1;
  lm.OnLevelCheck();
  stepSeconds(1.5f);
  EXPECT_EQ(lm.LevelTime, left) << "no tick lowers the time once the objectives are done";
  stepSeconds(1);
  EXPECT_EQ(Preferences::Instance().Coins(), 4000 + 3 * int(left));
}

TEST_F(Level, UnlockingAndTheFinalPanel) {
  struct Case {
    int saved;
    int won;
    int savedAfter;
    bool finalPanel;
  };
  const Case cases[] = {
      {3, 3, 4, false},  // the newest level unlocks the next
      {5, 3, 5, false},  // an older level unlocks nothing
      {6, 6, 6, true},   // the last level unlocks nothing and shows the final panel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.won);
    fresh();
    Preferences::Instance().Level(c.saved);
    startLevel(c.won);
    play();
    win();
    stepSeconds(2.1f);
    EXPECT_EQ(Preferences::Instance().Level(), c.savedAfter);
    EXPECT_EQ(rig.finalComplete->activeSelf(), c.finalPanel);
    EXPECT_EQ(rig.levelComplete->activeSelf(), !c.finalPanel);
    EXPECT_FALSE(rig.levelFailed->activeSelf());
  }
}

// ---- losing ----------------------------------------------------------------------------------

TEST_F(Level, DyingWithObjectivesLeftShowsLevelFailedAfterTwoSecondsAndPaysNothing) {
  Preferences::Instance().Coins(500);
  LevelManager& lm = startLevel(3);
  play();
  lm.Objectives = 2;
  lose();
  EXPECT_EQ(played("level_failed"), 1);
  EXPECT_EQ(played("level_complete"), 0);
  EXPECT_TRUE(rig.fx->isPlaying());
  EXPECT_FALSE(rig.engine->isPlaying());
  // Every playing source is switched off except the one that plays the result.
  EXPECT_FALSE(rig.engine->enabled());
  EXPECT_TRUE(rig.fx->enabled());
  EXPECT_FALSE(rig.music->gameObject().activeSelf());
  stepSeconds(1.9f);
  EXPECT_FALSE(rig.levelFailed->activeSelf());
  stepSeconds(0.2f);
  EXPECT_TRUE(rig.levelFailed->activeSelf());
  EXPECT_FALSE(rig.levelComplete->activeSelf());
  EXPECT_EQ(Preferences::Instance().Coins(), 500);
  EXPECT_EQ(Preferences::Instance().Level(), 1);
  EXPECT_EQ(reports(), 0);
  EXPECT_EQ(timeScale(), 0.f);
}

TEST_F(Level, OnlyTheExactStatusLooseLosesAndObjectivesDoneWinFirst) {
  LevelManager& lm = startLevel(3);
  play();
  for (const char* s : {"loose", "Loose ", "Lose", "LOOSE"}) {
    GameManager::Instance().GameStatus = s;
    lm.OnLevelCheck();
  }
  stepSeconds(3);
  EXPECT_FALSE(rig.levelFailed->activeSelf());
  EXPECT_EQ(played("level_failed"), 0);

  // Objectives done decide first: the win clip plays. The panel follows the status after the
  // 2-second wait, which still reads "Loose": the level is lost and nothing is paid.
  GameManager::Instance().GameStatus = "Loose";
  win();
  EXPECT_EQ(played("level_complete"), 1);
  stepSeconds(2.1f);
  EXPECT_FALSE(rig.levelComplete->activeSelf());
  EXPECT_TRUE(rig.levelFailed->activeSelf());
  EXPECT_EQ(Preferences::Instance().Coins(), 0);
  EXPECT_EQ(reports(), 0);
}

// One end per run: later checks during the wait start nothing and pay nothing. What the panel
// shows is the status after the wait: dying within the ending loses the level.
TEST_F(Level, TheEndRunsOncePerLevelRunAndTheStatusAfterTheWaitDecidesThePanel) {
  struct Case {
    const char* name;
    bool secondEnemy;  // another enemy dies during the wait
    bool dies;         // the player dies during the wait
    int coins;         // saved afterwards (1200 before)
    const char* panel;
  };
  const Case cases[] = {
      {"second enemy", true, false, 6320, "LevelComplete"},
      {"death in the ending", false, true, 1200, "LevelFailed"},
      {"both", true, true, 1200, "LevelFailed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    Preferences::Instance().Coins(1200);
    LevelManager& lm = startLevel(3);
    play();
    lm.LevelTime = 40;
    win();
    stepSeconds(1);
    if (c.secondEnemy) {
      lm.Objectives -= 1;
      lm.OnLevelCheck();
    }
    if (c.dies) lose();
    stepSeconds(3);
    EXPECT_EQ(Preferences::Instance().Coins(), c.coins) << "paid at most once";
    EXPECT_EQ(played("level_complete") + played("level_failed"), 1) << "one result clip";
    EXPECT_EQ(reports(), c.coins == 1200 ? 0 : 1);
    EXPECT_EQ(rig.levelComplete->activeSelf(), std::string(c.panel) == "LevelComplete");
    EXPECT_EQ(rig.levelFailed->activeSelf(), std::string(c.panel) == "LevelFailed");
    EXPECT_TRUE(logged(std::string("LevelManager: level 3 ended, showing ") + c.panel));
    EXPECT_EQ(lm.won(), !c.dies);
  }
}

// What a data file or a replay can set never stops the level end: a level list that is empty
// or a Current outside it is logged, nothing is paid, and the game goes on.
TEST_F(Level, ALevelEndWithoutItsLevelRecordIsLoggedAndTheGameGoesOn) {
  struct Case {
    const char* name;
    bool noLevels;
    int current;  // set after the start, as a replay's "set" would
  };
  const Case cases[] = {
      {"empty level list", true, 0}, {"Current 999", false, 999}, {"Current 0", false, 0}, {"Current -5", false, -5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    Preferences::Instance().Coins(700);
    startLevel(2, c.noLevels ? std::vector<LevelSpec>{} : kSixLevels);
    play();
    if (!c.noLevels) {
      eng::Status set = eng::setByPath(world, "LevelManager.Current", eng::Json(c.current));
      ASSERT_TRUE(set) << set.error();
    }
    win();
    stepSeconds(2.5f);
    EXPECT_EQ(Preferences::Instance().Coins(), 700);
    EXPECT_EQ(Preferences::Instance().Level(), 1);
    bool said = false;
    for (auto& l : eng::Log::lines()) said |= l.error && l.text.find("no reward is paid") != std::string::npos;
    EXPECT_TRUE(said);
    EXPECT_TRUE(rig.levelComplete->activeSelf());
    EXPECT_EQ(timeScale(), 0.f);
    rig.lm->NextLevel();
    step(3);
  }
}

// The coin total stops at the largest value the store holds instead of wrapping negative.
TEST_F(Level, TheCoinTotalSaturatesAtTheLargest32BitValue) {
  struct Case {
    int coins;
    int objective;
    float timeLeft;
    int total;
  };
  const Case cases[] = {
      {1200, 5, 40, 6320},              // an ordinary win, for comparison
      {2147483647, 5, 40, 2147483647},  // already full
      {2147480000, 5, 40, 2147483647},  // the reward crosses the top
      {0, 3000000, 0, 2147483647},      // a kill score beyond 32 bits
      {100, 5, 1e30f, 2147483647},      // a time bonus beyond 32 bits
      {100, 5, std::nanf(""), 5100},    // no time bonus from a time that is not a number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    fresh();
    Preferences::Instance().Coins(c.coins);
    LevelManager& lm = startLevel(3);
    play();
    lm.Levels[2].Objective = c.objective;
    lm.LevelTime = c.timeLeft;
    win();
    stepSeconds(2.1f);
    EXPECT_EQ(Preferences::Instance().Coins(), c.total);
    EXPECT_EQ(eng::PlayerPrefs::getInt("coins", -1), c.total) << "saved as it is shown";
    EXPECT_EQ(rig.lm->totalscore->text, std::to_string(c.total));
  }
}

// Button steps of the result panels and the pause menu, one case per step.
TEST_F(Level, ButtonStepsOfThePanelsAndThePauseMenu) {
  struct Case {
    const char* name;
    int level;
    std::function<void(LevelManager&)> act;
    std::function<void(LevelManager&, const std::vector<std::string>& ads)> check;  // ads: calls since act
  };
  const std::vector<std::string> bannerThenInterstitial = {"hideBanner", "showInterstitial"};
  const std::vector<Case> cases = {
      {"MainMenu shows an interstitial and the loading screen", 2, [](LevelManager& lm) { lm.MainMenu(); },
       [&](LevelManager&, const std::vector<std::string>& ads) {
         EXPECT_EQ(ads, bannerThenInterstitial);
         EXPECT_TRUE(rig.loading->activeSelf());
       }},
      {"PauseGame hides the banner", 2, [](LevelManager& lm) { lm.PauseGame(); },
       [&](LevelManager&, const std::vector<std::string>& ads) { EXPECT_EQ(ads, bannerThenInterstitial); }},
      {"the level end hides the banner", 2,
       [&](LevelManager&) {
         win();
         stepSeconds(2.1f);
       },
       [&](LevelManager&, const std::vector<std::string>& ads) { EXPECT_EQ(ads, bannerThenInterstitial); }},
      {"RetryLevel shows the loading screen", 4, [](LevelManager& lm) { lm.RetryLevel(); },
       [&](LevelManager&, const std::vector<std::string>& ads) {
         EXPECT_TRUE(rig.loading->activeSelf());
         EXPECT_TRUE(ads.empty());
         EXPECT_EQ(GameManager::Instance().CurrentLevel, 4) << "the same level again";
       }},
      {"the final panel shows the time bonus", 6,
       [&](LevelManager& lm) {
         lm.LevelTime = 90.5f;
         win();
         stepSeconds(2.1f);
       },
       [&](LevelManager& lm, const std::vector<std::string>&) {
         EXPECT_TRUE(rig.finalComplete->activeSelf());
         EXPECT_EQ(lm.timebounsf->text, "271.5");
         EXPECT_EQ(lm.kiledenemyf->text, "8000");
       }},
      {"the level end switches the countdown warning off", 3,
       [&](LevelManager& lm) {
         lm.LevelTime = 10;
         stepSeconds(1.05f);
         EXPECT_TRUE(rig.countdown->activeSelf()) << "the warning plays below 15 s";
         win();
         stepSeconds(2.1f);
       },
       [&](LevelManager&, const std::vector<std::string>&) { EXPECT_FALSE(rig.countdown->activeSelf()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    LevelManager& lm = startLevel(c.level);
    play();
    const size_t before = eng::Ads::calls().size();
    c.act(lm);
    const auto& all = eng::Ads::calls();
    c.check(lm, std::vector<std::string>(all.begin() + long(before), all.end()));
    step();  // a scene load the button asked for happens now, not in the next case
  }
}

// ---- leaderboard -----------------------------------------------------------------------------

TEST_F(Level, LeaderboardReportAndItsAnswers) {
  struct Case {
    bool reachable;
    bool signedIn;
    bool writable;
    const char* line;       // nullptr: no report
    bool diskFull = false;  // the progress (about 250 bytes) cannot be saved, a board entry would fit
  };
  const Case cases[] = {
      {true, true, true, "Update Score Success"},
      {true, true, false, "Update Score Fail"},
      {false, true, true, nullptr},
      {true, false, true, nullptr},
      {true, true, true, "Update Score Fail", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line ? c.line : "skipped");
    fresh();
    if (!c.writable) {
      // The save folder lies under a plain file: the report cannot be written.
      std::ofstream((dir_ / "blocked").string()) << "x";
      eng::PlayerPrefs::setDirectory((dir_ / "blocked" / "sub").string());
    }
    eng::Application::setInternetReachability(c.reachable ? eng::NetworkReachability::ReachableViaLocalAreaNetwork
                                                          : eng::NetworkReachability::NotReachable);
    eng::GameService::setSignedIn(c.signedIn);
    startLevel(1);
    play();
    auto boardSize = [] {
      auto board = eng::GameService::entries("");
      return board.ok() ? board->size() : 0u;
    };
    std::error_code gone;
    std::filesystem::remove(eng::GameService::leaderboardPath(), gone);  // a small board, which a full disk still takes
    const size_t before = boardSize();
    {
      std::optional<eng::test::FileSizeLimit> full;
      if (c.diskFull) full.emplace(180);
      win();
      stepSeconds(2.3f);
    }
    // The board never holds a score the saved progress does not.
    EXPECT_EQ(boardSize() - before, c.line && std::string(c.line) == "Update Score Success" ? 1u : 0u);
    EXPECT_EQ(reports(), c.line ? 1 : 0);
    EXPECT_EQ(logged("Update Score Success"), c.line && std::string(c.line) == "Update Score Success");
    EXPECT_EQ(logged("Update Score Fail"), c.line && std::string(c.line) == "Update Score Fail");
    EXPECT_EQ(rig.uploaded->activeSelf(), c.line && std::string(c.line) == "Update Score Success");
    EXPECT_EQ(rig.uploadFailed->activeSelf(), c.line && std::string(c.line) == "Update Score Fail");
    EXPECT_EQ(Preferences::Instance().Coins(), 3270) << "the reward stands whatever the leaderboard says";
    eng::PlayerPrefs::setDirectory(dir_.string());
  }
}

// ---- pause and the level-1 hand-over ----------------------------------------------------------

TEST_F(Level, PauseFreezesAndMutesResumeUndoes) {
  startLevel(2);
  play();
  rig.lm->PauseGame();
  EXPECT_EQ(timeScale(), 0.f);
  EXPECT_TRUE(eng::Audio::isPaused());
  EXPECT_EQ(eng::Ads::calls().back(), "showInterstitial");
  const float t = rig.lm->LevelTime;
  stepSeconds(3);
  EXPECT_EQ(rig.lm->LevelTime, t);
  rig.lm->ResumeGame();
  EXPECT_EQ(timeScale(), 1.f);
  EXPECT_FALSE(eng::Audio::isPaused());
}

TEST_F(Level, LevelOneHandsOverFromTheRobotToTheExcavator) {
  startLevel(1);
  stepSeconds(2);  // frozen behind the panel: nothing happens
  rig.lm->HideInstruction();
  const float t0 = world.time().time;
  auto at = [&](float s) {
    while (world.time().time < t0 + s - 1e-4f) step();
  };
  eng::ScreenFader& fader = eng::ScreenFader::of(world);
  // The hand-over swaps the forms behind a black screen: in at 4 s, out at 5.5 s (the
  // tutorial camera takes p1's pose), in at 8.5 s, the excavator at 9.5 s, out at 10.5 s.
  at(4.9f);
  EXPECT_GT(fader.alpha(), 0.5f);
  at(5.4f);
  EXPECT_EQ(fader.alpha(), 1.f);
  EXPECT_FALSE(eng::approximately(rig.tutorialCamera->transform().position(), rig.p1->transform().position()));
  at(5.5f);
  EXPECT_TRUE(eng::approximately(rig.tutorialCamera->transform().position(), rig.p1->transform().position()));
  EXPECT_TRUE(rig.robot->activeSelf());
  at(6.6f);
  EXPECT_EQ(fader.alpha(), 0.f);
  at(9.4f);
  EXPECT_GT(fader.alpha(), 0.8f);
  EXPECT_TRUE(rig.robot->activeSelf());
  EXPECT_FALSE(rig.car->activeSelf());
  EXPECT_EQ(rig.map->alpha, 0.f);
  at(9.5f);
  EXPECT_FALSE(rig.robot->activeSelf());
  EXPECT_TRUE(rig.car->activeSelf());
  EXPECT_TRUE(rig.carCamera->activeSelf());
  EXPECT_TRUE(rig.carButtons->activeSelf());
  EXPECT_EQ(rig.map->alpha, 1.f);
  EXPECT_TRUE(rig.map->interactable);
  EXPECT_FALSE(rig.swapBtn->activeSelf());
  at(10.4f);
  EXPECT_FALSE(rig.tutObj->activeSelf());
  at(10.5f);
  EXPECT_TRUE(rig.swapBtn->activeSelf());
  EXPECT_TRUE(rig.tutObj->activeSelf());
  at(11.6f);
  EXPECT_EQ(fader.alpha(), 0.f) << "the hand-over ends with the game visible";
}

}  // namespace
}  // namespace game
