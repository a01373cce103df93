// The designer's records of the level manager: one Level_Data per level, the level's panels
// (Game_Dialogues) and its sounds (SFX_Objects). LevelManager holds them; scene files fill
// them through their describe.
#pragma once

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/ui/text.h"

namespace game {

/// One level of the gameplay scene.
struct Level_Data {
  eng::Ref<eng::GameObject> LevelObject;  ///< the level's object group; inactive until its level starts
  eng::Ref<eng::Transform> SpawnPoint;    ///< where and facing which way the player starts
  int Objective = 0;                      ///< objective events (kills, rescues) that win the level, >= 1
  bool isTimeBased = false;               ///< the level runs a countdown
  float LevelTime = 0;                    ///< countdown length, whole seconds; time-bonus basis when untimed
  std::string Instruction;                ///< mission text of the instruction panel

  static void describe(eng::Describe<Level_Data>& d);
};

/// The user-interface objects of a level.
struct Game_Dialogues {
  eng::Ref<eng::GameObject> LevelComplete;      ///< result panel of a won level
  eng::Ref<eng::GameObject> FinalComplete;      ///< result panel of the last level won
  eng::Ref<eng::GameObject> LevelFailed;        ///< result panel of a lost level
  eng::Ref<eng::GameObject> GameExit;           ///< exit panel; nothing here touches it
  eng::Ref<eng::GameObject> Instruction_Panel;  ///< mission panel shown at level start
  eng::Ref<eng::GameObject> LoadingScreen;      ///< shown while a scene loads
  eng::Ref<eng::GameObject> Timer;              ///< countdown display, active on timed levels
  eng::Ref<eng::Text> Timer_text;               ///< countdown text, "mm:ss"
  eng::Ref<eng::Text> InstructionText;          ///< text inside the instruction panel

  static void describe(eng::Describe<Game_Dialogues>& d);
};

/// The audio objects of a level.
struct SFX_Objects {
  eng::Ref<eng::GameObject> Background_SFX;     ///< its activity plays the level music
  eng::Ref<eng::AudioSource> FXAudioSource;     ///< plays the one-shot result sounds
  eng::Asset<eng::AudioClip> LevelCompleteSFX;  ///< result sound of a won level
  eng::Asset<eng::AudioClip> LevelFailedSFX;    ///< result sound of a lost level
  eng::Ref<eng::GameObject> CoundDownSFX;       ///< plays the countdown warning while active

  static void describe(eng::Describe<SFX_Objects>& d);
};

}  // namespace game
