/*
 * Copies the chosen Level_Data into running state, lets GameTimer count LevelTime down, and turns
 * the outcome into coins and a result panel. start() has to bring Current into range first,
 * because SpawnPlayer, ActivateLevel and ShowInstruction use level() without testing for null. The
 * game then stands frozen until HideInstruction. An ending passes from OnLevelCheck, which latches
 * levelDecided, to the OnLevelStatus sequence, which pays and freezes time again. GameManager
 * carries CurrentLevel across scene loads, so both a retry and the next level are reloads of the
 * same scene.
 */
#include "state/level_manager.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/audio/audio.h"
#include "engine/core/fmt.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/kit/ref_helpers.h"
#include "engine/kit/screen_fader.h"
#include "engine/scene/scene_manager.h"
#include "engine/services/ads.h"
#include "engine/services/application.h"
#include "engine/services/game_service.h"
#include "state/game_manager.h"
#include "state/preferences.h"

namespace game {

ENG_REGISTER(LevelManager);

using eng::setActive;
using eng::setText;

namespace {

// Shortest text that reads back as the same float, never in exponent form: 270 for 270,
// 271.5 for 271.5, 300000 for 300000.
std::string floatText(float v) {
  // The largest float takes 39 digits in fixed form, so 64 characters hold it. to_chars writes no
  // terminating zero, so the string ends at r.ptr.
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return std::string(buf, r.ptr);
}

void setTimeScale(eng::World& w, float s) { w.time().timeScale = s; }

// Whole seconds of a countdown value, truncated toward zero; a value no level can hold
// (NaN, beyond any 32-bit count) reads as 0 or as the nearest 32-bit bound.
int64_t wholeSeconds(float t) {
  // NaN and values beyond the integer's range must not reach the cast, where the conversion is
  // undefined. 90.7 gives 90, -0.5 gives 0 and 1e12 gives 2147483647.
  if (!std::isfinite(t)) return std::isnan(t) ? 0 : t > 0 ? INT32_MAX : INT32_MIN;
  return int64_t(std::clamp(double(t), double(INT32_MIN), double(INT32_MAX)));
}

// A coin total the store can hold: sums past the 32-bit range stop at its ends.
int saturatedCoins(int64_t total) {
  // The sum arrives in 64 bits so that it cannot wrap before the clamp: 2147483000 + 5000 gives
  // 2147483647.
  return int(std::clamp<int64_t>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// Levels count from 1 and the vector from 0: with three records, Current 3 gives Levels[2], while
// 0 or 4 gives null. The pointer goes into Levels, so do not keep it across a change of that
// vector.
const Level_Data* LevelManager::level() const {
  if (Current < 1 || Current > int(Levels.size())) return nullptr;
  return &Levels[size_t(Current - 1)];
}

void LevelManager::start() {
  started = true;
  GameManager& gm = GameManager::Instance();
  eng::Ads::hideBanner();
  // Status and health live in GameManager, so the last run's result must be wiped here; a leftover
  // loss would let the first OnLevelCheck end the new level.
  gm.GameStatus.clear();
  gm.playerhealthamount = 1.0f;
  Current = gm.CurrentLevel;
  if (Levels.empty()) {
    eng::logError("LevelManager: the scene lists no levels; nothing to start");
    return;
  }
  if (!level()) {
    // Only a broken hand-over (a bad --level, a stale level number) gets here.
    eng::logError(eng::fmt("LevelManager: level {} is not one of the scene's levels 1..{}; playing level {}", Current,
                           Levels.size(), Current < 1 ? 1 : Levels.size()));
    // With 5 levels, 0 becomes 1 and 9 becomes 5. The number is written back because NextLevel and
    // postCamerSwitching read GameManager's copy.
    Current = Current < 1 ? 1 : int(Levels.size());
    gm.CurrentLevel = Current;
  }
  const Level_Data& L = *level();
  isTimerEnabled = L.isTimeBased;
  setActive(Game_Elements.Timer, isTimerEnabled);
  SpawnPlayer();
  ActivateLevel();
  ShowInstruction();
  if (isTimerEnabled) invokeRepeating([this] { GameTimer(); }, 0, 1, "GameTimer");
  // From level 2 on the player starts in the vehicle; on level 1 postCamerSwitching makes the same
  // change later.
  if (gm.CurrentLevel >= 2) {
    setActive(Car, true);
    setActive(CarCamera, true);
    if (p1 && p1->transform().parent()) p1->transform().parent()->gameObject().setActive(false);
    setActive(CarButtons, true);
    setActive(swapBtn, true);
  }
}

void LevelManager::SpawnPlayer() {
  const Level_Data& L = *level();
  if (!PlayerMain || !L.SpawnPoint) return;
  PlayerMain->transform().setPosition(L.SpawnPoint->position());
  PlayerMain->transform().setRotation(L.SpawnPoint->rotation());
}

// The counters are copies, so the run can use them up while the Level_Data record stays whole for
// the reward.
void LevelManager::ActivateLevel() {
  const Level_Data& L = *level();
  setActive(L.LevelObject, true);
  Objectives = L.Objective;
  LevelTime = L.LevelTime;
}

void LevelManager::ShowInstruction() {
  eng::Audio::setPaused(true);
  setText(Game_Elements.InstructionText, level()->Instruction);
  setActive(Game_Elements.Instruction_Panel, true);
  setTimeScale(world(), 0);
}

void LevelManager::HideInstruction() {
  eng::Audio::setPaused(false);
  setTimeScale(world(), 1);
  setActive(Game_Elements.Instruction_Panel, false);
  startSequence(postCamerSwitching());
}

eng::Sequence LevelManager::postCamerSwitching() {
  if (GameManager::Instance().CurrentLevel != 1) {
    if (mapBackground) mapBackground->alpha = 1;
    co_return;
  }
  // Only level 1 gets here, and its waits add up to 10.5 s. The camera move and the swap of forms
  // each follow a wait at least as long as the one-second fadeIn before it, so the fade has run
  // its course when the picture changes.
  eng::ScreenFader& fader = eng::ScreenFader::of(world());
  co_await eng::wait(1);
  fader.fadeOut(1);
  co_await eng::wait(3);
  fader.fadeIn(1);
  co_await eng::wait(1.5);
  if (TutorialCamera && p1) {
    TutorialCamera->transform().setPosition(p1->transform().position());
    TutorialCamera->transform().setRotation(p1->transform().rotation());
  }
  fader.fadeOut(1);
  co_await eng::wait(3);
  fader.fadeIn(1);
  co_await eng::wait(1);
  if (p1 && p1->transform().parent()) p1->transform().parent()->gameObject().setActive(false);
  setActive(CarButtons, true);
  if (mapBackground) {
    mapBackground->alpha = 1;
    mapBackground->interactable = true;
  }
  setActive(Car, true);
  setActive(CarCamera, true);
  co_await eng::wait(1);
  setActive(CarButtons, true);
  setActive(swapBtn, true);
  setActive(tutOBJ, true);
  fader.fadeOut(1);
}

// Subtracts before it draws, so a 60-second level first shows 00:59. The countdown stands still
// once the level is lost or the objectives are done, which keeps the remaining time for the bonus
// through the ending. The loss needs LevelTime to reach exactly 0, so a level's length must be in
// whole seconds.
void LevelManager::GameTimer() {
  GameManager& gm = GameManager::Instance();
  if (LevelTime >= 0 && !gm.isLost() && Objectives > 0) LevelTime -= 1;
  const int t = int(wholeSeconds(LevelTime));
  setText(Game_Elements.Timer_text, eng::padInt(t / 60, 2) + ":" + eng::padInt(t % 60, 2));
  if (LevelTime > 0 && LevelTime <= 15) {
    setActive(SFX_Elements.CoundDownSFX, true);
  } else if (LevelTime == 0 && !gm.isLost() && Objectives > 0) {
    // The status must be set before the call, since OnLevelCheck reads it to see the loss.
    gm.GameStatus = "Loose";
    setActive(SFX_Elements.CoundDownSFX, false);
    OnLevelCheck();
  }
}

void LevelManager::OnLevelCheck() {
  if (levelDecided) return;
  // Finished objectives win here even if the status already says lost; OnLevelStatus reads the
  // status again before it pays.
  bool won = Objectives <= 0;
  if (!won && !GameManager::Instance().isLost()) return;
  levelDecided = true;
  levelWon = won;
  setActive(SFX_Elements.Background_SFX, false);
  // Silence comes before the result clip, because StopAllSounds also switches off FXAudioSource if
  // it finds it and enables it again only at its end.
  StopAllSounds();
  const eng::Asset<eng::AudioClip>& clip = won ? SFX_Elements.LevelCompleteSFX : SFX_Elements.LevelFailedSFX;
  if (SFX_Elements.FXAudioSource && clip) SFX_Elements.FXAudioSource->playOneShot(clip);
  startSequence(OnLevelStatus());
}

void LevelManager::StopAllSounds() {
  allAudioSource.clear();
  for (eng::AudioSource* s : world().findObjectsOfType<eng::AudioSource>()) allAudioSource.emplace_back(s);
  for (auto& s : allAudioSource)
    if (s) s->setEnabled(false);
  if (SFX_Elements.FXAudioSource) SFX_Elements.FXAudioSource->setEnabled(true);
}

eng::Sequence LevelManager::OnLevelStatus() {
  co_await eng::wait(2);
  // The timer must stop before the warning sound is switched off: a tick with 15 seconds or less
  // left would switch it on again.
  cancelInvokes();
  setActive(SFX_Elements.CoundDownSFX, false);
  // The outcome is the status after the wait: a player who finishes the objectives and dies
  // during the ending has lost, whatever result clip the decision played.
  levelWon = !GameManager::Instance().isLost();
  setActive(CarButtons, false);
  eng::Ref<eng::GameObject> panel = Game_Elements.LevelFailed;
  const char* panelName = "LevelFailed";
  if (levelWon && !level()) {
    // Levels emptied or Current moved out of range while the level ran: nothing to pay from.
    eng::logError(eng::fmt("LevelManager: level {} is not one of the scene's levels 1..{}; no reward is paid", Current,
                           Levels.size()));
    panel = Game_Elements.LevelComplete;
    panelName = "LevelComplete";
  } else if (levelWon) {
    // What a win changes (the next level and the reward) is saved in one write, so a crash
    // or a kill in between never unlocks the level without paying.
    UpdateLevel(false);
    const Level_Data& L = *level();
    Preferences& prefs = Preferences::Instance();
    // The record's Objective is used because the running Objectives has been counted down. With 5
    // objectives, 90 s left and 200 coins, K is 5000, B is 270 and the new total is 5470. An
    // untimed level has no ticks, so its whole LevelTime earns the bonus.
    const int64_t K = int64_t(L.Objective) * 1000;
    const float B = LevelTime * 3.f;
    const int P = prefs.Coins();
    setText(kiledenemy, std::to_string(K));
    setText(timebouns, floatText(B));
    setText(previousscore, std::to_string(P));
    setText(kiledenemyf, std::to_string(K));
    setText(timebounsf, floatText(B));
    setText(previousscoref, std::to_string(P));
    prefs._coins = saturatedCoins(int64_t(P) + K + 3 * wholeSeconds(LevelTime));
    prefs.Save();
    setText(totalscore, std::to_string(prefs.Coins()));
    setText(totalscoref, std::to_string(prefs.Coins()));
    // Must follow the payment, because the report reads the new Coins().
    OnAddScoreToLeaderBoard();
    const bool last = Current == int(Levels.size());
    panel = last ? Game_Elements.FinalComplete : Game_Elements.LevelComplete;
    panelName = last ? "FinalComplete" : "LevelComplete";
  }
  setActive(panel, true);
  // One line per level end, so traces and support logs show how the level went.
  eng::log(eng::fmt("LevelManager: level {} ended, showing {}", Current, panelName));
  eng::Ads::hideBanner();
  eng::Ads::showInterstitial();
  setTimeScale(world(), 0);
}

// With Level() at 3 of 5, winning level 3 unlocks 4, while replaying level 2 changes nothing. The
// last level has no successor to unlock.
void LevelManager::UpdateLevel(bool save) {
  Preferences& prefs = Preferences::Instance();
  if (Current != prefs.Level() || Current >= int(Levels.size())) return;
  prefs._level = prefs.Level() + 1;
  if (save) prefs.Save();
}

// Offline or signed out, no report is sent and neither dialog appears; the coins are already saved
// by then.
void LevelManager::OnAddScoreToLeaderBoard() {
  if (eng::Application::internetReachability() == eng::NetworkReachability::NotReachable) return;
  if (!eng::GameService::isSignedIn()) return;
  // The answer may come after this scene is gone; the handle then reads null.
  eng::Ref<LevelManager> self(this);
  eng::GameService::reportScore(GameManager::Instance().leaderboardID, int64_t(Preferences::Instance().Coins()),
                                [self](bool success) {
                                  eng::log(success ? "Update Score Success" : "Update Score Fail");
                                  if (!self) return;
                                  setActive(success ? self->scoreuploaddilog : self->scoreuploadfailde, true);
                                });
}

void LevelManager::PauseGame() {
  eng::Ads::hideBanner();
  eng::Ads::showInterstitial();
  setTimeScale(world(), 0);
  eng::Audio::setPaused(true);
}

void LevelManager::ResumeGame() {
  setTimeScale(world(), 1);
  eng::Audio::setPaused(false);
}

// The reloaded scene's LevelManager takes its level from GameManager.CurrentLevel in start(), so a
// caller that wants another level must change that number first, as NextLevel does.
void LevelManager::reloadScene() {
  eng::SceneManager& scenes = eng::SceneManager::of(world());
  scenes.load(scenes.activeScene().index);
}

void LevelManager::RetryLevel() {
  setActive(Game_Elements.LoadingScreen, true);
  reloadScene();
}

void LevelManager::NextLevel() {
  if (Current == int(Levels.size())) return;
  GameManager::Instance().CurrentLevel += 1;
  setActive(Game_Elements.LoadingScreen, true);
  reloadScene();
}

void LevelManager::MainMenu() {
  eng::Ads::hideBanner();
  eng::Ads::showInterstitial();
  setActive(Game_Elements.LoadingScreen, true);
  eng::SceneManager::of(world()).load(1);
}

void LevelManager::OnShowLeaderBoard() {}

// The strings are the names scene files use, so renaming one breaks its link with saved scenes.
// Values given for Current, isTimerEnabled, LevelTime and Objectives last only until start()
// replaces them from GameManager and the level record.
void LevelManager::describe(eng::Describe<LevelManager>& d) {
  d.field("Car", &LevelManager::Car)
      .field("CarCamera", &LevelManager::CarCamera)
      .field("CarButtons", &LevelManager::CarButtons)
      .field("swapBtn", &LevelManager::swapBtn)
      .field("TutorialCamera", &LevelManager::TutorialCamera)
      .field("p1", &LevelManager::p1)
      .field("tutOBJ", &LevelManager::tutOBJ)
      .field("mapBackground", &LevelManager::mapBackground)
      .field("PlayerMain", &LevelManager::PlayerMain)
      .field("Game_Elements", &LevelManager::Game_Elements)
      .field("SFX_Elements", &LevelManager::SFX_Elements)
      .field("Levels", &LevelManager::Levels)
      .field("Current", &LevelManager::Current)
      .field("isTimerEnabled", &LevelManager::isTimerEnabled)
      .field("LevelTime", &LevelManager::LevelTime)
      .field("Objectives", &LevelManager::Objectives)
      .field("kiledenemy", &LevelManager::kiledenemy)
      .field("timebouns", &LevelManager::timebouns)
      .field("previousscore", &LevelManager::previousscore)
      .field("totalscore", &LevelManager::totalscore)
      .field("kiledenemyf", &LevelManager::kiledenemyf)
      .field("timebounsf", &LevelManager::timebounsf)
      .field("previousscoref", &LevelManager::previousscoref)
      .field("totalscoref", &LevelManager::totalscoref)
      .field("scoreuploaddilog", &LevelManager::scoreuploaddilog)
      .field("scoreuploadfailde", &LevelManager::scoreuploadfailde)
      .method("HideInstruction", &LevelManager::HideInstruction)
      .method("PauseGame", &LevelManager::PauseGame)
      .method("ResumeGame", &LevelManager::ResumeGame)
      .method("RetryLevel", &LevelManager::RetryLevel)
      .method("NextLevel", &LevelManager::NextLevel)
      .method("MainMenu", &LevelManager::MainMenu)
      .method("OnShowLeaderBoard", &LevelManager::OnShowLeaderBoard)
      .method("OnLevelCheck", &LevelManager::OnLevelCheck);
}

}  // namespace game
