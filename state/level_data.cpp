/*
 * Names the fields of the level manager's three records for reflection, so that scene data can
 * fill them. The records hold no logic: LevelManager looks up a Level_Data by level number and
 * copies its objective count and time into its own counters, which leaves the record unchanged
 * during play.
 */
#include "state/level_data.h"

namespace game {

void Level_Data::describe(eng::Describe<Level_Data>& d) {
  // Objective also sets the reward: LevelManager pays 1000 coins for each, so 3 objectives pay
  // 3000.
  d.field("LevelObject", &Level_Data::LevelObject)
      .field("SpawnPoint", &Level_Data::SpawnPoint)
      .field("Objective", &Level_Data::Objective)
      .field("isTimeBased", &Level_Data::isTimeBased)
      .field("LevelTime", &Level_Data::LevelTime)
      .field("Instruction", &Level_Data::Instruction);
}

void Game_Dialogues::describe(eng::Describe<Game_Dialogues>& d) {
  d.field("LevelComplete", &Game_Dialogues::LevelComplete)
      .field("FinalComplete", &Game_Dialogues::FinalComplete)
      .field("LevelFailed", &Game_Dialogues::LevelFailed)
      .field("GameExit", &Game_Dialogues::GameExit)
      .field("Instruction_Panel", &Game_Dialogues::Instruction_Panel)
      .field("LoadingScreen", &Game_Dialogues::LoadingScreen)
      .field("Timer", &Game_Dialogues::Timer)
      .field("Timer_text", &Game_Dialogues::Timer_text)
      .field("InstructionText", &Game_Dialogues::InstructionText);
}

void SFX_Objects::describe(eng::Describe<SFX_Objects>& d) {
  // These strings are the keys for scene data, so keep their spelling as it is.
  d.field("Background_SFX", &SFX_Objects::Background_SFX)
      .field("FXAudioSource", &SFX_Objects::FXAudioSource)
      .field("LevelCompleteSFX", &SFX_Objects::LevelCompleteSFX)
      .field("LevelFailedSFX", &SFX_Objects::LevelFailedSFX)
      .field("CoundDownSFX", &SFX_Objects::CoundDownSFX);
}

}  // namespace game
