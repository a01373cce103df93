// The controller of the gameplay scene: turns GameManager.CurrentLevel into a running level
// (spawn, object group, instruction panel, countdown), decides win or loss when asked
// (OnLevelCheck, called by enemy deaths, rescues, the countdown and the player's health),
// pays the reward, unlocks the next level, reports the coins and serves the result and pause
// buttons. Exactly one sits in the gameplay scene; other components find it by type.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"
#include "engine/core/sequence.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "state/level_data.h"

namespace game {

/// Level flow of the gameplay scene.
///
/// One end per level run: the first OnLevelCheck that decides the level (won or lost) plays
/// the result clip and starts the end sequence; later calls in the same run (a second enemy
/// dying during the 2 s wait, a second player form reporting the same death) start nothing,
/// so the reward is paid at most once. The panel follows GameStatus as it reads after the
/// wait: finishing the objectives and then dying within the ending is a lost level.
class LevelManager : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> Car;                ///< the excavator (vehicle form of the player)
  eng::Ref<eng::GameObject> CarCamera;          ///< camera that follows the excavator
  eng::Ref<eng::GameObject> CarButtons;         ///< the excavator's on-screen controls
  eng::Ref<eng::GameObject> swapBtn;            ///< the robot/excavator swap button
  eng::Ref<eng::GameObject> TutorialCamera;     ///< camera of the level-1 hand-over
  eng::Ref<eng::GameObject> p1;                 ///< object inside the robot: its parent is the robot
  eng::Ref<eng::GameObject> tutOBJ;             ///< tutorial object shown at the end of the hand-over
  eng::Ref<eng::CanvasGroup> mapBackground;     ///< map backdrop (opacity and interactable switch)
  eng::Ref<eng::GameObject> PlayerMain;         ///< player object moved to the spawn point
  Game_Dialogues Game_Elements;                 ///< the panels
  SFX_Objects SFX_Elements;                     ///< the audio objects
  std::vector<Level_Data> Levels;               ///< one record per level; level n is entry n
  float LevelTime = 0;                          ///< remaining countdown, seconds; time-bonus basis
  int Objectives = 0;                           ///< remaining objective events; others lower it by one
  eng::Ref<eng::Text> kiledenemy;               ///< LevelComplete: kill score line
  eng::Ref<eng::Text> timebouns;                ///< LevelComplete: time bonus line
  eng::Ref<eng::Text> previousscore;            ///< LevelComplete: coins before the reward
  eng::Ref<eng::Text> totalscore;               ///< LevelComplete: coins after the reward
  eng::Ref<eng::Text> kiledenemyf;              ///< FinalComplete: kill score line
  eng::Ref<eng::Text> timebounsf;               ///< FinalComplete: time bonus line
  eng::Ref<eng::Text> previousscoref;           ///< FinalComplete: coins before the reward
  eng::Ref<eng::Text> totalscoref;              ///< FinalComplete: coins after the reward
  eng::Ref<eng::GameObject> scoreuploaddilog;   ///< shown when the leaderboard took the score
  eng::Ref<eng::GameObject> scoreuploadfailde;  ///< shown when the leaderboard report failed

  /// Level start: runs once when the component starts.
  void start() override;

  /// Decides whether the level is over: objectives done (won) first, then GameStatus
  /// "Loose" (lost); otherwise nothing happens. Callers lower Objectives first.
  void OnLevelCheck();

  // Buttons of the gameplay scene.
  /// Close button of the instruction panel: resumes the game and starts the hand-over.
  void HideInstruction();
  /// Pause button: interstitial, game frozen, audio paused.
  void PauseGame();
  /// Resume button of the pause menu.
  void ResumeGame();
  /// Result panels: plays the same level again.
  void RetryLevel();
  /// Result panel: the next level (nothing on the last level).
  void NextLevel();
  /// Result panels and pause menu: back to the main menu (scene 1).
  void MainMenu();
  /// Leaderboard button: does nothing.
  void OnShowLeaderBoard();

  /// Level being played (copy of GameManager.CurrentLevel taken at start).
  int current() const { return Current; }
  /// True once the level start has run (a manager in a scene that is still loading has not).
  bool hasStarted() const { return started; }
  /// True while the level is timed.
  bool timerEnabled() const { return isTimerEnabled; }
  /// True once OnLevelCheck decided this level run; won() gives the outcome (as decided, then
  /// as the status reads after the 2-second wait).
  bool decided() const { return levelDecided; }
  bool won() const { return levelDecided && levelWon; }
  /// The audio sources StopAllSounds switched off.
  const std::vector<eng::Ref<eng::AudioSource>>& stoppedSources() const { return allAudioSource; }

  static void describe(eng::Describe<LevelManager>& d);

 private:
  void SpawnPlayer();
  void ActivateLevel();
  void ShowInstruction();
  void GameTimer();
  void StopAllSounds();
  /// Unlocks the next level when the won level is the highest unlocked one; saves at once
  /// unless the caller saves it with the reward.
  void UpdateLevel(bool save = true);
  void OnAddScoreToLeaderBoard();
  eng::Sequence postCamerSwitching();
  eng::Sequence OnLevelStatus();
  const Level_Data* level() const;
  void reloadScene();

  int Current = 1;
  bool isTimerEnabled = false;
  std::vector<eng::Ref<eng::AudioSource>> allAudioSource;
  bool levelDecided = false;  // the end sequence of this run has started
  bool levelWon = false;      // its outcome
  bool started = false;       // start() has run
};

}  // namespace game
